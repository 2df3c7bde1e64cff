/*
 * Builds the victory popup: the coin reward, a progress picture with its percentage, and the two
 * result buttons. The widgets the popup must reach later are gathered in its Parts and handed over
 * in one Configure call, together with the coin reward from the economy values.
 */
#include "app/views/Views.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/VictoryPopup.h"

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

VictoryPopup* BuildVictoryPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    // This call sets `card`, which is null until then, so it must come before any widget that is
    // parented to the card.
    auto* popup = ui.PopupRoot<VictoryPopup>(kVictoryFrame, parent, card);
    VictoryPopup::Parts won;
    ui.Picture("Coin", card, "ui_coin", Vec2{-110.0f, 300.0f}, Vec2{120.0f, 120.0f});
    won.cointTxt = ui.Label("m_CointTxt", card, "100", Vec2{70.0f, 300.0f}, Vec2{300.0f, 120.0f},
                            90.0f, kAmber, false);
    won.progressImg =
        ui.Picture("m_ProgressImg", card, "", Vec2{0.0f, 20.0f}, Vec2{340.0f, 340.0f});
    // Same position and size as m_ProgressImg, so the vertically filled part lines up with the
    // picture it covers.
    won.fillImg = ui.Picture("m_FillImg", card, "", Vec2{0.0f, 20.0f}, Vec2{340.0f, 340.0f});
    won.fillImg->fillMethod = engine::FillMethod::Vertical;
    won.percentTxt = ui.Label("m_PercentTxt", card, "0%", Vec2{0.0f, -200.0f}, Vec2{400.0f, 100.0f},
                              72.0f, kInk, false);
    // The buttons are 390 wide and centred at -205 and 205, which leaves a gap of 20 between them
    // and 50 to each side of the 900 wide card.
    won.x3Btn = ui.Button("m_X3Btn", card, "ui_button_green", "x3 COINS",
                          Vec2{-kResultButtonX, -390.0f}, kResultButton, kAdBadge);
    won.nextBtn = ui.Button("m_NextBtn", card, "ui_button_blue", "NEXT",
                            Vec2{kResultButtonX, -390.0f}, kResultButton);
    popup->Configure(won, context.economy.coinReward);
    context.HideAtStart(popup->gameObject());
    return popup;
}

}  // namespace mightmaze::views
