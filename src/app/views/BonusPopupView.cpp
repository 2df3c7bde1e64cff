/*
 * Builds the bonus result card: a chest, a coin count and two buttons, one of them with the ad
 * badge. PopupRoot has to come first, because everything else is placed on the card it supplies.
 * The finished widgets then go to the popup, whose object is set to start hidden.
 */
#include "app/views/Views.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BonusPopup.h"

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

BonusPopup* BuildBonusPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    auto* popup = ui.PopupRoot<BonusPopup>(kBonusFrame, parent, card);
    ui.Picture("Chest", card, "chest_open", Vec2{0.0f, 150.0f}, Vec2{320.0f, 260.0f});
    ui.Picture("Coin", card, "ui_coin", Vec2{-110.0f, -60.0f}, Vec2{120.0f, 120.0f});
    engine::Text* coins = ui.Label("m_CointTxt", card, "0", Vec2{70.0f, -60.0f},
                                   Vec2{300.0f, 120.0f}, 90.0f, kAmber, false);
    engine::Button* x2 = ui.Button("m_X3Btn", card, "ui_button_green", "x2 COINS",
                                   Vec2{-kResultButtonX, -330.0f}, kResultButton, kAdBadge);
    engine::Button* next = ui.Button("m_NextBtn", card, "ui_button_blue", "NEXT",
                                     Vec2{kResultButtonX, -330.0f}, kResultButton);
    // The two buttons share a type, so swapping them here would still compile; next goes in first
    // although it is built second.
    popup->Configure(next, x2, coins);
    context.HideAtStart(popup->gameObject());
    return popup;
}

}  // namespace mightmaze::views
