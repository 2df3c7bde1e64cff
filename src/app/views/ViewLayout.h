// The layout values the views share, in one table: the reference screen, the palette, and the
// frame of every popup (its card, its title, where the ad under it goes). A view's own widget
// positions stay in its builder, beside the widgets they place.
#pragma once

#include "engine/Math.h"
#include "engine/Rendering.h"

#include <algorithm>

namespace mightmaze::views {

// The layout is made for a 1080 x 1920 portrait screen; positions are from the centre.
inline constexpr engine::Vec2 kReference{1080.0f, 1920.0f};

inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kGold{1.0f, 0.84f, 0.25f, 1.0f};
inline constexpr engine::Color kInk{0.16f, 0.13f, 0.27f, 1.0f};
inline constexpr engine::Color kShadow{0.08f, 0.05f, 0.16f, 0.85f};
inline constexpr engine::Color kDim{0.04f, 0.03f, 0.10f, 0.72f};
inline constexpr engine::Color kSky{0.36f, 0.62f, 0.95f, 1.0f};
inline constexpr engine::Color kNight{0.13f, 0.10f, 0.30f, 1.0f};
inline constexpr engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
// Amounts (coins, power) on the cream cards: gold would melt into the cream.
inline constexpr engine::Color kAmber{0.62f, 0.30f, 0.0f, 1.0f};
// The near-opaque night of the offline blocker, which hides the game beneath it.
inline constexpr engine::Color kBlackout{0.09f, 0.07f, 0.22f, 0.97f};

// The video badge on the buttons of rewarded offers.
inline constexpr const char* kAdBadge = "ui_ad_badge";

// The frame of a popup: the object's name, the card's size, the ribbon's title, the vertical
// offset of the medium-rectangle ad under it (0: the ad sits centred) and how far the card's
// centre sits above the screen's (below when negative).
struct PopupFrame {
    const char* name;
    engine::Vec2 card;
    const char* title;
    float mrecOffset = 0.0f;
    float cardY = 40.0f;
};

// How far a popup's title keeps from each end of its ribbon.
inline constexpr float kRibbonEnd = 70.0f;

// The result popups put their ad at the top of the screen, over the card's title and clear of
// the buttons at the card's foot: the offset of half the screen moves the centred ad up until the
// screen's edge holds it.
inline constexpr float kResultMrecOffset = -kReference.y * 0.5f;

// The band at the foot of the screen that the banner ad takes on the screens that carry it (the
// menu, the HUD and their popups): no button reaches into it. It holds a 50 dp banner up to three
// layout units a dp, which a phone's density and a desktop window both stay under.
inline constexpr float kBannerBand = 150.0f;
// The lowest centre a button of `height` may have on a screen with the banner.
constexpr float AboveBanner(float height) {
    return -kReference.y * 0.5f + kBannerBand + height * 0.5f;
}

// The shop's card leaves the top of the screen to the menu's coin balance, which stays on show
// above the shop, and keeps its ribbon inside the screen.
inline constexpr PopupFrame kShopFrame{"BuySkinPopup", {1040.0f, 1640.0f}, "SKINS", 0.0f, -120.0f};
inline constexpr PopupFrame kChoosePetFrame{"ChoosePetPopup", {900.0f, 1040.0f}, "CHOOSE A PET"};
inline constexpr PopupFrame kLuckyBoxFrame{"LuckyBoxPopup", {960.0f, 1600.0f}, "LUCKY BOX"};
inline constexpr PopupFrame kVictoryFrame{
    "VictoryPopup", {900.0f, 1100.0f}, "VICTORY!", kResultMrecOffset};
inline constexpr PopupFrame kDefeatFrame{
    "DefeatPopup", {900.0f, 1000.0f}, "DEFEAT", kResultMrecOffset};
inline constexpr PopupFrame kBonusFrame{
    "BonusPopup", {900.0f, 1000.0f}, "BONUS DONE!", kResultMrecOffset};
inline constexpr PopupFrame kNewSkinFrame{"NewSkinPopup", {900.0f, 1100.0f}, "NEW SKIN!"};
inline constexpr PopupFrame kLeaveLevelFrame{"LeaveLevelPopup", {960.0f, 700.0f}, "LEAVE THE LEVEL?"};

// The rating prompt's card, without ribbon: both of its steps fill it.
inline constexpr engine::Vec2 kRatingCard{920.0f, 1000.0f};

// The two buttons at the foot of a result popup: the rewarded offer left, going on right.
inline constexpr engine::Vec2 kResultButton{390.0f, 150.0f};
inline constexpr float kResultButtonX = 205.0f;
inline constexpr float kResultButtonGap = 2.0f * kResultButtonX - kResultButton.x;

// A row of key slots (the HUD's and the lucky box's): three slots 115 apart on a dark pill.
inline constexpr int kKeySlots = 3;
inline constexpr engine::Vec2 kKeyPill{380.0f, 110.0f};
inline constexpr engine::Vec2 kKeySlot{96.0f, 96.0f};
inline constexpr float kKeySpacing = 115.0f;

// The band at the foot of the screen where the HUD's stick and double-power button sit, which
// the tutorials' texts take over while they wait for the tap: the maze above stays readable.
inline constexpr engine::Vec2 kTutorialBand{1120.0f, 560.0f};
inline constexpr float kTutorialBandY = -720.0f;

// The height of the HUD's coin and key bars under its top row of buttons.
inline constexpr float kHudBarsY = 700.0f;

// The battlefield shows between the HUD's bars and the band at its foot (canvas heights from the
// centre): the camera keeps the whole maze there while it is played, a small gap under the bars,
// so that the top row's numbers (drawn larger in a small window) stay clear of them.
inline constexpr float kPlayBandTop = kHudBarsY - kKeyPill.y / 2.0f - 24.0f;
// The HUD's double-power button, the highest part of its foot beside the stick.
inline constexpr engine::Vec2 kX2PowerPosition{350.0f, -440.0f};
inline constexpr engine::Vec2 kX2PowerSize{360.0f, 140.0f};
inline constexpr float kPlayBandBottom = std::max(kTutorialBandY + kTutorialBand.y / 2.0f,
                                                  kX2PowerPosition.y + kX2PowerSize.y / 2.0f);

// Boxes of the lucky box: enough for its three keys and the three more a rewarded ad gives.
inline constexpr int kLuckyBoxes = 9;

// The skin shop's grid of icons.
inline constexpr int kShopRows = 2;
inline constexpr float kShopCell = 250.0f;

}  // namespace mightmaze::views
