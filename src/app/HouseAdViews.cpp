#include "app/HouseAdViews.h"

#include "app/PlatformServices.h"
#include "app/views/ViewKit.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace mightmaze::app {

namespace {

using engine::Vec2;
using platform::AdFormat;
using platform::AdViewPosition;

constexpr float kBannerHeightDp = 50.0f;
constexpr Vec2 kMrecSizeDp{300.0f, 250.0f};
constexpr float kDipsPerInch = 160.0f;

// Canvas units per density-independent unit.
float DpToCanvas(const engine::Engine& engine, const engine::Canvas& canvas) {
    const float dpi = engine.screen().dpi;
    const float density = dpi > 0.0f ? dpi / kDipsPerInch : 1.0f;
    return density / canvas.scaleFactor();
}

}  // namespace

void HouseAdViews::Configure(Parts parts, PlatformServices& services) {
    m_Parts = parts;
    m_Services = &services;
}

void HouseAdViews::LateUpdate() {
    platform::HouseAdMediation* house = m_Services != nullptr ? m_Services->houseAds() : nullptr;
    if (house == nullptr) {
        return;
    }
    const auto onScreen = house->onScreen();
    engine::Time& time = engine().time();
    if (onScreen && m_PausedScale < 0.0f) {
        m_PausedScale = time.timeScale();
        time.SetTimeScale(0.0f);
    } else if (!onScreen && m_PausedScale >= 0.0f) {
        time.SetTimeScale(m_PausedScale);
        m_PausedScale = -1.0f;
    }
    m_Parts.overlay->SetActive(onScreen.has_value());
    if (onScreen) {
        m_Parts.title->text = *onScreen == AdFormat::Rewarded  ? "HOUSE AD: watch to earn"
                              : *onScreen == AdFormat::AppOpen ? "HOUSE AD: welcome back"
                                                               : "HOUSE AD";
        const double left = house->countdownLeft();
        m_Parts.countdown->text =
            left > 0.0 ? fmt::format("Reward in {}", static_cast<int>(std::ceil(left))) : "";
        m_Parts.closeButton->SetActive(house->closeButtonShown());
    }
    PlaceBanner();
    PlaceMrec();
}

void HouseAdViews::PlaceBanner() {
    platform::HouseAdMediation& house = *m_Services->houseAds();
    const platform::AdViewState& banner = house.banner();
    engine::GameObject* object = m_Parts.banner->gameObject();
    object->SetActive(banner.visible && house.bannerLoaded());
    const engine::Canvas* canvas = engine::Canvas::Of(*object);
    if (!object->activeSelf() || canvas == nullptr) {
        return;
    }
    auto* rect = object->GetComponent<engine::RectTransform>();
    const float height = kBannerHeightDp * DpToCanvas(engine(), *canvas);
    const bool top = banner.position == AdViewPosition::TopLeft ||
                     banner.position == AdViewPosition::TopCenter ||
                     banner.position == AdViewPosition::TopRight;
    rect->anchorMin = Vec2{0.0f, top ? 1.0f : 0.0f};
    rect->anchorMax = Vec2{1.0f, top ? 1.0f : 0.0f};
    rect->pivot = Vec2{0.5f, top ? 1.0f : 0.0f};
    rect->anchoredPosition = Vec2{};
    rect->sizeDelta = Vec2{0.0f, height};
}

void HouseAdViews::PlaceMrec() {
    platform::HouseAdMediation& house = *m_Services->houseAds();
    const platform::AdViewState& mrec = house.mrec();
    engine::GameObject* object = m_Parts.mrec->gameObject();
    object->SetActive(mrec.visible && house.mrecLoaded());
    const engine::Canvas* canvas = engine::Canvas::Of(*object);
    if (!object->activeSelf() || canvas == nullptr) {
        return;
    }
    auto* rect = object->GetComponent<engine::RectTransform>();
    const float unit = DpToCanvas(engine(), *canvas);
    const Vec2 size{kMrecSizeDp.x * unit, kMrecSizeDp.y * unit};
    rect->sizeDelta = size;
    if (mrec.point) {
        // A corner from the screen's top left, in density-independent units.
        rect->anchorMin = rect->anchorMax = Vec2{0.0f, 1.0f};
        rect->pivot = Vec2{0.0f, 1.0f};
        rect->anchoredPosition = Vec2{mrec.point->x * unit, -mrec.point->y * unit};
    } else {
        rect->anchorMin = rect->anchorMax = rect->pivot = Vec2{0.5f, 0.5f};
        rect->anchoredPosition = Vec2{};
    }
}

HouseAdViews* BuildHouseAdViews(engine::Engine& engine, PlatformServices& services) {
    views::Widgets ui(engine);
    engine::GameObject* root = engine.CreateGameObject("AdCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = views::kReference;
    canvas->matchWidthOrHeight = 0.5f;
    root->AddComponent<engine::RectTransform>()->Stretch();

    HouseAdViews::Parts parts;
    parts.banner =
        ui.Image("Banner", root, "", Vec2{}, Vec2{}, engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    ui.Label("Text", parts.banner->gameObject(), "House banner: Mightmaze", Vec2{},
             Vec2{960.0f, 64.0f}, 40.0f, views::kWhite, false);
    parts.mrec =
        ui.Image("Mrec", root, "", Vec2{}, Vec2{}, engine::Color{0.16f, 0.42f, 0.75f, 1.0f});
    ui.Label("Text", parts.mrec->gameObject(), "House ad\nMREC", Vec2{}, Vec2{}, 56.0f)
        ->GetComponent<engine::RectTransform>()
        ->Stretch();

    // The overlay takes every press, as a phone's full-screen ad does.
    engine::GameObject* overlay = ui.Stretched("HouseAdOverlay", root);
    ui.Background(overlay, engine::Color{0.05f, 0.05f, 0.12f, 0.97f});
    engine::Image* art = ui.Picture("Art", overlay, "", Vec2{0.0f, 120.0f}, Vec2{860.0f, 860.0f},
                                    engine::Color{0.95f, 0.62f, 0.15f, 1.0f});
    ui.Label("Slogan", art->gameObject(), "MIGHTMAZE\nGrow stronger!", Vec2{0.0f, -40.0f},
             Vec2{960.0f, 230.0f}, 72.0f);
    parts.title =
        ui.Label("Title", overlay, "HOUSE AD", Vec2{0.0f, 700.0f}, Vec2{960.0f, 102.0f}, 64.0f);
    parts.countdown =
        ui.Label("Countdown", overlay, "", Vec2{0.0f, -500.0f}, Vec2{960.0f, 90.0f}, 56.0f);
    engine::Button* close = ui.Button("m_CloseBtn", overlay, "ui_button_grey", "X",
                                      Vec2{430.0f, 840.0f}, Vec2{140.0f, 140.0f});
    close->AddListener([&services] {
        if (platform::HouseAdMediation* house = services.houseAds()) {
            house->CloseAd();
        }
    });
    parts.overlay = overlay;
    parts.closeButton = close->gameObject();
    overlay->SetActive(false);
    parts.banner->gameObject()->SetActive(false);
    parts.mrec->gameObject()->SetActive(false);

    auto* views = root->AddComponent<HouseAdViews>();
    views->Configure(parts, services);
    return views;
}

}  // namespace mightmaze::app
