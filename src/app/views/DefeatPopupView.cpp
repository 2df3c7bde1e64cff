/*
 * Builds the defeat popup: a power readout and two result buttons on one card, then binds the
 * popup and registers it to start hidden. The power text is built as a plain "0".
 */
#include "app/views/Views.h"
#include "ui/DefeatPopup.h"

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

// The power the player reached, and under it the rewarded revive and the plain retry.
DefeatPopup* BuildDefeatPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    auto* popup = ui.PopupRoot<DefeatPopup>(kDefeatFrame, parent, card);
    // The height fits its two labels and the gap between them: 100 + 10 + 200 = 310.
    GameObject* power =
        ui.Column("Power", card, Vec2{0.0f, 95.0f}, Vec2{700.0f, 310.0f}, {.spacing = 10.0f});
    ui.Label("Caption", power, "Your power", {}, Vec2{700.0f, 100.0f}, 64.0f, kInk, false);
    ui.Label("m_MaxPowerTxt", power, "0", {}, Vec2{700.0f, 200.0f}, 150.0f, kAmber, false);
    GameObject* buttons = ui.ResultButtons(card, -330.0f);
    ui.Button("m_ReviveBtn", buttons, "ui_button_green", "REVIVE", {}, kResultButton, kAdBadge);
    ui.Button("m_TryAgainBtn", buttons, "ui_button_blue", "TRY AGAIN", {}, kResultButton);
    context.Bind(popup);
    context.HideAtStart(popup->gameObject());
    return popup;
}

}  // namespace mightmaze::views
