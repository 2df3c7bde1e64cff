/*
 * Shows house ads by polling: BuildHouseAdViews creates hidden objects on one canvas, and the
 * component's LateUpdate then copies the ad state into them each frame. A press on the close
 * button goes the other way, to the ad service, and the overlay disappears once a later LateUpdate
 * finds no ad on screen. The component sits on the canvas root rather than on a part it hides, so
 * hiding the parts does not stop the polling.
 */
#include "app/HouseAdViews.h"

#include "app/PlatformServices.h"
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

constexpr Vec2 kReference{1080.0f, 1920.0f};
constexpr float kBannerHeightDp = 50.0f;
constexpr Vec2 kMrecSizeDp{300.0f, 250.0f};
constexpr float kDipsPerInch = 160.0f;

engine::GameObject* Node(engine::Engine& engine, const char* name, engine::GameObject* parent,
                         Vec2 position, Vec2 size) {
    engine::GameObject* object = engine.CreateGameObject(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
}

// The box is 960 units wide and 1.6 times the font size high, so a size of 40 gives a height of
// 64.
engine::Text* Label(engine::Engine& engine, const char* name, engine::GameObject* parent,
                    Vec2 position, float fontSize, std::string text) {
    auto* label =
        Node(engine, name, parent, position, Vec2{960.0f, fontSize * 1.6f})->AddComponent<engine::Text>();
    label->fontSize = fontSize;
    label->text = std::move(text);
    label->color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    return label;
}

// Canvas units per density-independent unit.
float DpToCanvas(const engine::Engine& engine, const engine::Canvas& canvas) {
    const float dpi = engine.screen().dpi;
    // Density is pixels per unit: 480 dpi gives 3, so a 50-unit banner is 150 pixels, or 100
    // canvas units at a scale factor of 1.5. A dpi of zero or less counts as a density of 1.
    const float density = dpi > 0.0f ? dpi / kDipsPerInch : 1.0f;
    return density / canvas.scaleFactor();
}

}  // namespace

// Keeps plain pointers and owns nothing, so the parts and the services must outlive this
// component's updates.
void HouseAdViews::Configure(Parts parts, PlatformServices& services) {
    m_Parts = parts;
    m_Services = &services;
}

void HouseAdViews::LateUpdate() {
    // There are no services before Configure and no house ads in a run with instant ads. Both
    // cases return before any part is touched.
    platform::HouseAdMediation* house = m_Services != nullptr ? m_Services->houseAds() : nullptr;
    if (house == nullptr) {
        return;
    }
    const auto onScreen = house->onScreen();
    engine::Time& time = engine().time();
    // A negative m_PausedScale means that no pause is held. The scale is saved only when an ad
    // appears: a scale of 1 is stored and 0 set, and on the next frame the stored 1 keeps the 0
    // from being saved over it. A game already at 0 gets 0 back.
    if (onScreen && m_PausedScale < 0.0f) {
        m_PausedScale = time.timeScale();
        time.SetTimeScale(0.0f);
    } else if (!onScreen && m_PausedScale >= 0.0f) {
        time.SetTimeScale(m_PausedScale);
        m_PausedScale = -1.0f;
    }
    m_Parts.overlay->SetActive(onScreen.has_value());
    if (onScreen) {
        m_Parts.title->text = *onScreen == AdFormat::Rewarded ? "HOUSE AD: watch to earn"
                              : *onScreen == AdFormat::AppOpen ? "HOUSE AD: welcome back"
                                                               : "HOUSE AD";
        const double left = house->countdownLeft();
        // Rounded up, so 4.2 seconds left reads "Reward in 5" and the text empties only at zero.
        // The countdown is advanced by PlatformServices::Advance, not by the engine's time scale,
        // which is 0 here.
        m_Parts.countdown->text =
            left > 0.0 ? fmt::format("Reward in {}", static_cast<int>(std::ceil(left))) : "";
        m_Parts.closeButton->SetActive(house->closeButtonShown());
    }
    PlaceBanner();
    PlaceMrec();
}

void HouseAdViews::PlaceBanner() {
    // Dereferenced without a test because LateUpdate has already returned when there are no house
    // ads.
    platform::HouseAdMediation& house = *m_Services->houseAds();
    const platform::AdViewState& banner = house.banner();
    engine::GameObject* object = m_Parts.banner->gameObject();
    object->SetActive(banner.visible && house.bannerLoaded());
    const engine::Canvas* canvas = engine::Canvas::Of(*object);
    // A hidden banner needs no layout, and without a canvas there is no scale factor to convert
    // units with.
    if (!object->activeSelf() || canvas == nullptr) {
        return;
    }
    auto* rect = object->GetComponent<engine::RectTransform>();
    const float height = kBannerHeightDp * DpToCanvas(engine(), *canvas);
    // Every position that is not one of the three top ones puts the strip at the bottom.
    const bool top = banner.position == AdViewPosition::TopLeft ||
                     banner.position == AdViewPosition::TopCenter ||
                     banner.position == AdViewPosition::TopRight;
    // The anchors span the whole width, so a sizeDelta of 0 in x means exactly as wide as the
    // parent. With the pivot on the same edge as the anchors, the strip grows from that edge into
    // the screen.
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
    // The size is worked out again each frame, so a change of dpi or canvas scale is followed.
    rect->sizeDelta = size;
    if (mrec.point) {
        // A corner from the screen's top left, in density-independent units.
        rect->anchorMin = rect->anchorMax = Vec2{0.0f, 1.0f};
        rect->pivot = Vec2{0.0f, 1.0f};
        // The point counts downwards and the canvas upwards, hence the minus: point (10, 20) at 2
        // canvas units each becomes (20, -40).
        rect->anchoredPosition = Vec2{mrec.point->x * unit, -mrec.point->y * unit};
    } else {
        // Without a point the rectangle is centred. Both branches set anchors, pivot and position,
        // so nothing of the other placement stays behind when the point comes or goes.
        rect->anchorMin = rect->anchorMax = rect->pivot = Vec2{0.5f, 0.5f};
        rect->anchoredPosition = Vec2{};
    }
}

HouseAdViews* BuildHouseAdViews(engine::Engine& engine, PlatformServices& services) {
    engine::GameObject* root = engine.CreateGameObject("AdCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = kReference;
    canvas->matchWidthOrHeight = 0.5f;
    root->AddComponent<engine::RectTransform>()->Stretch();

    HouseAdViews::Parts parts;
    // The banner and the rectangle start with no size, because PlaceBanner and PlaceMrec set it
    // once an ad is shown.
    auto* banner = Node(engine, "Banner", root, Vec2{}, Vec2{})->AddComponent<engine::Image>();
    banner->color = engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    Label(engine, "Text", banner->gameObject(), Vec2{}, 40.0f, "House banner: Mightmaze");
    parts.banner = banner;
    auto* mrec = Node(engine, "Mrec", root, Vec2{}, Vec2{})->AddComponent<engine::Image>();
    mrec->color = engine::Color{0.16f, 0.42f, 0.75f, 1.0f};
    auto* mrecText = Label(engine, "Text", mrec->gameObject(), Vec2{}, 56.0f, "House ad\nMREC");
    // Stretched so that the text follows the rectangle, whose size is set later.
    mrecText->GetComponent<engine::RectTransform>()->Stretch();
    parts.mrec = mrec;

    engine::GameObject* overlay = engine.CreateGameObject("HouseAdOverlay", root);
    overlay->AddComponent<engine::RectTransform>()->Stretch();
    // The overlay takes every press, as a phone's full-screen ad does.
    overlay->AddComponent<engine::Image>()->color = engine::Color{0.05f, 0.05f, 0.12f, 0.97f};
    auto* art = Node(engine, "Art", overlay, Vec2{0.0f, 120.0f}, Vec2{860.0f, 860.0f})
                    ->AddComponent<engine::Image>();
    art->color = engine::Color{0.95f, 0.62f, 0.15f, 1.0f};
    // Keeps the picture from taking presses itself, leaving them to the overlay behind it.
    art->raycastTarget = false;
    Label(engine, "Slogan", art->gameObject(), Vec2{0.0f, -40.0f}, 72.0f, "MIGHTMAZE\nGrow stronger!");
    parts.title = Label(engine, "Title", overlay, Vec2{0.0f, 700.0f}, 64.0f, "HOUSE AD");
    parts.countdown = Label(engine, "Countdown", overlay, Vec2{0.0f, -500.0f}, 56.0f, "");
    engine::GameObject* close = Node(engine, "m_CloseBtn", overlay, Vec2{430.0f, 840.0f},
                                     Vec2{140.0f, 140.0f});
    auto* face = close->AddComponent<engine::Image>();
    face->color = engine::Color{0.85f, 0.85f, 0.85f, 1.0f};
    Label(engine, "X", close, Vec2{}, 80.0f, "X")->color = engine::Color{0.1f, 0.1f, 0.1f, 1.0f};
    auto* button = close->AddComponent<engine::Button>();
    button->targetGraphic = face;
    // The listener holds a reference to the services, so they must outlive the button. The house
    // ads are looked up at each press, as a run may have none.
    button->AddListener([&services] {
        if (platform::HouseAdMediation* house = services.houseAds()) {
            house->CloseAd();
        }
    });
    parts.overlay = overlay;
    parts.closeButton = close;
    // Everything starts hidden. In a run without house ads LateUpdate returns early, so it stays
    // that way.
    overlay->SetActive(false);
    banner->gameObject()->SetActive(false);
    mrec->gameObject()->SetActive(false);

    auto* views = root->AddComponent<HouseAdViews>();
    views->Configure(parts, services);
    return views;
}

}  // namespace mightmaze::app
