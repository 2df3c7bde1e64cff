#include "app/views/Views.h"
#include "ui/BonusPopup.h"

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

// The open chest, the coins the bonus level gathered, and under them the rewarded doubling and
// going on.
BonusPopup* BuildBonusPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    auto* popup = ui.PopupRoot<BonusPopup>(kBonusFrame, parent, card);
    ui.Picture("Chest", card, "chest_open", Vec2{0.0f, 150.0f}, Vec2{320.0f, 260.0f});
    ui.CoinReward(card, "m_CointTxt", "0", -60.0f);
    GameObject* buttons = ui.ResultButtons(card, -330.0f);
    ui.Button("m_X3Btn", buttons, "ui_button_green", "x2 COINS", {}, kResultButton, kAdBadge);
    ui.Button("m_NextBtn", buttons, "ui_button_blue", "NEXT", {}, kResultButton);
    context.Bind(popup);
    context.HideAtStart(popup->gameObject());
    return popup;
}

}  // namespace mightmaze::views
