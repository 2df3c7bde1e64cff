/*
 * Builds the house ads' canvas once and then, every frame, makes it follow the state of the house
 * ad mediation. BuildHouseAdViews creates the overlay, banner and medium rectangle hidden, binds
 * them by name and hands over the services last. From then on LateUpdate polls the mediation,
 * shows or hides the overlay, holds or releases the game's clock, and lets PlaceBanner and
 * PlaceMrec size and place the other two. The only control path back is the close button, which
 * calls CloseAd; the overlay then disappears when the next LateUpdate finds no ad on screen.
 */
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

// Ad sizes are in density-independent units, so an ad keeps about the same physical size on
// screens of different density; DpToCanvas turns them into canvas units.
constexpr float kBannerHeightDp = 50.0f;
constexpr Vec2 kMrecSizeDp{300.0f, 250.0f};
constexpr float kDipsPerInch = 160.0f;
// The banner's and the medium rectangle's contents are laid out at these sizes (canvas units)
// and scaled to the size the ad takes on the screen.
constexpr Vec2 kBannerLayout{1080.0f, 150.0f};
// This has the same 6:5 shape as kMrecSizeDp, so scaling by height alone also makes the width fit.
constexpr Vec2 kMrecLayout{600.0f, 500.0f};

// Scales the ad's laid-out content to the ad's height on the screen.
void FitContent(engine::GameObject* ad, float height, float layoutHeight) {
    // One factor serves both axes so that the art keeps its proportions. A banner 100 units high
    // gets 100 / 150, about 0.67, which makes its 1080 wide content 720 wide; the strip's own
    // background still spans the screen. An ad without a "Content" child is left as it is.
    if (engine::Transform* content = ad->transform()->Find("Content")) {
        const float scale = height / layoutHeight;
        content->SetLocalScale(engine::Vec3{scale, scale, 1.0f});
    }
}

// The small "Ad" tag every ad slot carries.
void AdTag(views::Widgets& ui, engine::GameObject* parent, Vec2 position) {
    engine::Image* tag =
        ui.Picture("AdTag", parent, "ui_button_orange", position, Vec2{72.0f, 46.0f});
    ui.Label("Text", tag->gameObject(), "Ad", Vec2{0.0f, 2.0f}, Vec2{64.0f, 40.0f}, 30.0f,
             views::kWhite, false);
}

// A call-to-action button as the ad draws it: the game's green button, a picture only (a house
// ad's press does nothing).
void CallToAction(views::Widgets& ui, engine::GameObject* parent, const char* caption,
                  Vec2 position, Vec2 size, float fontSize) {
    // The caption is a child of the face and gets 90 percent of its size, so it moves with the
    // button and keeps a margin inside the edges.
    engine::Image* face = ui.Picture("CallToAction", parent, "ui_button_green", position, size);
    ui.Label("Caption", face->gameObject(), caption, Vec2{0.0f, 4.0f}, size * 0.9f, fontSize);
}

// Canvas units per density-independent unit.
float DpToCanvas(const engine::Engine& engine, const engine::Canvas& canvas) {
    // A screen that reports no dpi counts as density 1. At 320 dpi the density is 2, and with a
    // canvas scale factor of 0.5 one unit becomes 2 / 0.5 = 4 canvas units. Dividing by the scale
    // factor cancels the canvas's own scaling, which would otherwise be applied on top.
    const float dpi = engine.screen().dpi;
    const float density = dpi > 0.0f ? dpi / kDipsPerInch : 1.0f;
    return density / canvas.scaleFactor();
}

}  // namespace

// The paths are relative to the canvas object and must match the names given in BuildHouseAdViews;
// renaming an object there without changing it here makes the build end in an error.
void HouseAdViews::BindParts(engine::PartBinder& parts) {
    parts.Bind(m_Overlay, "HouseAdOverlay");
    parts.Bind(m_Title, "HouseAdOverlay/Title");
    parts.Bind(m_Countdown, "HouseAdOverlay/Countdown");
    parts.Bind(m_CloseButton, "HouseAdOverlay/m_CloseBtn");
    parts.Bind(m_Banner, "Banner");
    parts.Bind(m_Mrec, "Mrec");
}

// If the view goes away while an ad is up, no later LateUpdate can give the hold back, and the
// counted clock would stay stopped.
void HouseAdViews::OnDestroy() {
    if (m_HoldsClock) {
        engine().time().Release();
        m_HoldsClock = false;
    }
}

void HouseAdViews::LateUpdate() {
    platform::HouseAdMediation* house = m_Services != nullptr ? m_Services->houseAds() : nullptr;
    if (house == nullptr) {
        return;
    }
    const auto onScreen = house->onScreen();
    // The game stands still under a full-screen ad. The hold is counted: the leave question or
    // the offline blocker holding the clock as well keep it held, whichever lets go first.
    if (onScreen.has_value() != m_HoldsClock) {
        // Entered only when an ad has appeared or gone since the last frame, so each Hold is
        // matched by exactly one Release however many frames the ad stays up.
        m_HoldsClock = onScreen.has_value();
        if (m_HoldsClock) {
            engine().time().Hold();
        } else {
            engine().time().Release();
        }
    }
    engine::SetActive(m_Overlay, onScreen.has_value());
    if (onScreen) {
        if (engine::Text* title = m_Title.Get()) {
            title->text = *onScreen == AdFormat::Rewarded  ? "HOUSE AD: watch to earn"
                          : *onScreen == AdFormat::AppOpen ? "HOUSE AD: welcome back"
                                                           : "HOUSE AD";
        }
        if (engine::Text* countdown = m_Countdown.Get()) {
            // Rounding up keeps the number from reaching 0 before the time is over: 4.2 seconds
            // left reads "Reward in 5" and 0.3 reads "Reward in 1". At zero the line is emptied.
            const double left = house->countdownLeft();
            countdown->text =
                left > 0.0 ? fmt::format("Reward in {}", static_cast<int>(std::ceil(left))) : "";
        }
        engine::SetActive(m_CloseButton, house->closeButtonShown());
    }
    PlaceBanner();
    PlaceMrec();
}

// Relies on LateUpdate having checked that the services and the house ads exist; it dereferences
// both without a test.
void HouseAdViews::PlaceBanner() {
    platform::HouseAdMediation& house = *m_Services->houseAds();
    const platform::AdViewState& banner = house.banner();
    engine::Image* image = m_Banner.Get();
    if (image == nullptr) {
        return;
    }
    engine::GameObject* object = image->gameObject();
    // Visibility is settled before the layout, so a banner that was asked for but has not loaded
    // stays hidden, and a hidden one skips the rest.
    object->SetActive(banner.visible && house.bannerLoaded());
    const engine::Canvas* canvas = engine::Canvas::Of(*object);
    if (!object->activeSelf() || canvas == nullptr) {
        return;
    }
    auto* rect = object->GetComponent<engine::RectTransform>();
    const float height = kBannerHeightDp * DpToCanvas(engine(), *canvas);
    // Left, centre and right make no difference because the strip spans the full width; every
    // position that is not a top one puts it at the bottom.
    const bool top = banner.position == AdViewPosition::TopLeft ||
                     banner.position == AdViewPosition::TopCenter ||
                     banner.position == AdViewPosition::TopRight;
    rect->anchorMin = Vec2{0.0f, top ? 1.0f : 0.0f};
    rect->anchorMax = Vec2{1.0f, top ? 1.0f : 0.0f};
    rect->pivot = Vec2{0.5f, top ? 1.0f : 0.0f};
    rect->anchoredPosition = Vec2{};
    // With anchors at both sides, a width delta of 0 means exactly the parent's width, while the
    // height is absolute because both vertical anchors coincide.
    rect->sizeDelta = Vec2{0.0f, height};
    FitContent(object, height, kBannerLayout.y);
}

// Works like PlaceBanner, with the same precondition, but the rectangle has a fixed size in both
// directions and may sit at a free point.
void HouseAdViews::PlaceMrec() {
    platform::HouseAdMediation& house = *m_Services->houseAds();
    const platform::AdViewState& mrec = house.mrec();
    engine::Image* image = m_Mrec.Get();
    if (image == nullptr) {
        return;
    }
    engine::GameObject* object = image->gameObject();
    object->SetActive(mrec.visible && house.mrecLoaded());
    const engine::Canvas* canvas = engine::Canvas::Of(*object);
    if (!object->activeSelf() || canvas == nullptr) {
        return;
    }
    auto* rect = object->GetComponent<engine::RectTransform>();
    const float unit = DpToCanvas(engine(), *canvas);
    const Vec2 size{kMrecSizeDp.x * unit, kMrecSizeDp.y * unit};
    rect->sizeDelta = size;
    FitContent(object, size.y, kMrecLayout.y);
    if (mrec.point) {
        // A corner from the screen's top left, in density-independent units.
        rect->anchorMin = rect->anchorMax = Vec2{0.0f, 1.0f};
        rect->pivot = Vec2{0.0f, 1.0f};
        // The point's y grows downwards and the canvas's grows upwards, hence the minus sign. With
        // 4 canvas units per dp, the point (10, 20) becomes (40, -80) from the top left corner.
        rect->anchoredPosition = Vec2{mrec.point->x * unit, -mrec.point->y * unit};
    } else {
        // Without a point the rectangle is centred. Anchors, pivot and position are all written in
        // both branches, so nothing remains from an earlier placement when the ad manager moves
        // the ad.
        rect->anchorMin = rect->anchorMax = rect->pivot = Vec2{0.5f, 0.5f};
        rect->anchoredPosition = Vec2{};
    }
}

engine::Result<HouseAdViews*> BuildHouseAdViews(engine::Engine& engine,
                                                PlatformServices& services) {
    views::Widgets ui(engine);
    engine::GameObject* root = engine.CreateGameObject("AdCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = views::kReference;
    canvas->matchWidthOrHeight = 0.5f;
    root->AddComponent<engine::RectTransform>()->Stretch();

    // The banner promotes a skin of the shop.
    engine::GameObject* banner = ui.Image("Banner", root, "ui_panel_dark", {}, {})->gameObject();
    // The contents sit on a "Content" node of fixed layout size, the name FitContent looks for.
    // The banner around it starts with no size, since PlaceBanner sets that each time it is shown.
    engine::GameObject* strip = ui.Node("Content", banner, {}, kBannerLayout);
    ui.Picture("Icon", strip, "icon_viking_gold_color", Vec2{-430.0f, 0.0f}, Vec2{140.0f, 140.0f});
    ui.Label("Headline", strip, "NEW SKIN: GOLDEN VIKING", Vec2{-50.0f, 0.0f}, Vec2{640.0f, 90.0f},
             64.0f, views::kGold);
    CallToAction(ui, strip, "GET IT", Vec2{410.0f, 0.0f}, Vec2{220.0f, 104.0f}, 44.0f);
    AdTag(ui, strip, Vec2{-500.0f, 42.0f});

    // The medium rectangle promotes the lucky box.
    engine::GameObject* mrec = ui.Image("Mrec", root, "ui_panel_dark", {}, {})->gameObject();
    engine::GameObject* card = ui.Node("Content", mrec, {}, kMrecLayout);
    // The open box in its light.
    engine::GameObject* box = ui.Node("Promo", card, Vec2{0.0f, 40.0f}, Vec2{420.0f, 420.0f});
    ui.Picture("Rays", box, "ui_rays", {}, Vec2{420.0f, 420.0f}, views::kGold);
    ui.Picture("Box", box, "chest_open", {}, Vec2{250.0f, 212.0f});
    ui.Label("Headline", card, "LUCKY BOX", Vec2{0.0f, 186.0f}, Vec2{440.0f, 80.0f}, 60.0f,
             views::kGold);
    ui.Sentence("Body", card, "Three keys open it: coins and skins!", Vec2{0.0f, -112.0f},
                Vec2{560.0f, 52.0f}, 36.0f);
    CallToAction(ui, card, "PLAY NOW", Vec2{0.0f, -188.0f}, Vec2{320.0f, 96.0f}, 40.0f);
    AdTag(ui, card, Vec2{-240.0f, 196.0f});

    // The overlay takes every press, as a phone's full-screen ad does; it promotes the largest
    // level.
    engine::GameObject* overlay = ui.Stretched("HouseAdOverlay", root);
    ui.Background(overlay, engine::Color{0.05f, 0.05f, 0.12f, 0.97f});
    engine::GameObject* art =
        ui.Image("Art", overlay, "ui_panel", Vec2{0.0f, 120.0f}, Vec2{860.0f, 860.0f})
            ->gameObject();
    // The hero in the largest maze, in its light.
    engine::GameObject* promo = ui.Node("Promo", art, Vec2{0.0f, 40.0f}, Vec2{780.0f, 780.0f});
    ui.Picture("Rays", promo, "ui_rays", {}, Vec2{780.0f, 780.0f}, views::kGold);
    ui.Picture("Maze", promo, "maze_5x5_forest", {}, Vec2{560.0f, 560.0f});
    ui.Picture("Hero", promo, "icon_hero_knight_color", {}, Vec2{300.0f, 300.0f});
    engine::Image* ribbon =
        ui.Picture("Ribbon", art, "ui_button_orange", Vec2{0.0f, 400.0f}, Vec2{660.0f, 140.0f});
    ui.Label("Slogan", ribbon->gameObject(), "LEVEL 16 AWAITS", Vec2{0.0f, 6.0f},
             Vec2{600.0f, 110.0f}, 64.0f);
    ui.Sentence("Body", art, "Can you beat the 5 x 5 maze?", Vec2{0.0f, -270.0f},
                Vec2{760.0f, 64.0f}, 46.0f, views::kInk, false);
    CallToAction(ui, art, "PLAY NOW", Vec2{0.0f, -360.0f}, Vec2{420.0f, 110.0f}, 54.0f);
    AdTag(ui, art, Vec2{-372.0f, 300.0f});
    // This text is only a placeholder: LateUpdate writes the title for the ad's format while an ad
    // is up.
    ui.Label("Title", overlay, "HOUSE AD", Vec2{0.0f, 700.0f}, Vec2{960.0f, 102.0f}, 64.0f);
    ui.Label("Countdown", overlay, "", Vec2{0.0f, -500.0f}, Vec2{960.0f, 90.0f}, 56.0f);
    engine::Button* close = ui.Button("m_CloseBtn", overlay, "ui_button_grey", "X",
                                      Vec2{430.0f, 840.0f}, Vec2{140.0f, 140.0f});
    // The listener keeps a reference to the services, so they must outlive the button. It asks for
    // the house ads at each press and does nothing if there are none.
    close->AddListener([&services] {
        if (platform::HouseAdMediation* house = services.houseAds()) {
            house->CloseAd();
        }
    });
    overlay->SetActive(false);
    banner->SetActive(false);
    mrec->SetActive(false);

    auto* views = root->AddComponent<HouseAdViews>();
    engine::PartBinder parts(*root);
    views->BindParts(parts);
    if (!parts.faults().empty()) {
        return engine::Error{fmt::format("The house ads' views cannot be assembled: {}",
                                         fmt::join(parts.faults(), "; "))};
    }
    // Until this call LateUpdate returns at once, so a view whose parts failed to bind never runs
    // with missing parts.
    views->SetServices(services);
    return views;
}

}  // namespace mightmaze::app
