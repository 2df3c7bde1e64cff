/*
 * Builds the defeat card: a caption over a large power number, with a revive button on the left
 * and a try again button on the right. The number is built as 0, and the popup receives the label
 * itself through Configure.
 */
#include "app/views/Views.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/DefeatPopup.h"

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

DefeatPopup* BuildDefeatPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    auto* popup = ui.PopupRoot<DefeatPopup>(kDefeatFrame, parent, card);
    ui.Label("Caption", card, "Your power", Vec2{0.0f, 200.0f}, Vec2{700.0f, 100.0f}, 64.0f, kInk,
             false);
    engine::Text* maxPower = ui.Label("m_MaxPowerTxt", card, "0", Vec2{0.0f, 40.0f},
                                      Vec2{700.0f, 200.0f}, 150.0f, kAmber, false);
    engine::Button* revive = ui.Button("m_ReviveBtn", card, "ui_button_green", "REVIVE",
                                       Vec2{-kResultButtonX, -330.0f}, kResultButton, kAdBadge);
    engine::Button* tryAgain = ui.Button("m_TryAgainBtn", card, "ui_button_blue", "TRY AGAIN",
                                         Vec2{kResultButtonX, -330.0f}, kResultButton);
    // Try again goes in before revive, the reverse of the order they are built in; both are plain
    // buttons, so the compiler would not notice a swap.
    popup->Configure(maxPower, tryAgain, revive);
    context.HideAtStart(popup->gameObject());
    return popup;
}

}  // namespace mightmaze::views
