#include "app/views/Views.h"
#include "engine/ui/Button.h"
#include "engine/ParticleRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/VictoryPopup.h"

#include <tuple>

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

VictoryPopup* BuildVictoryPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    auto* popup = ui.PopupRoot<VictoryPopup>(kVictoryFrame, parent, card);
    VictoryPopup::Parts won;
    GameObject* coin =
        ui.Picture("Coin", card, "ui_coin", Vec2{-110.0f, 300.0f}, Vec2{120.0f, 120.0f})
            ->gameObject();
    won.cointTxt = ui.Label("m_CointTxt", card, "100", Vec2{70.0f, 300.0f}, Vec2{300.0f, 120.0f},
                            90.0f, kAmber, false);
    won.progressImg =
        ui.Picture("m_ProgressImg", card, "", Vec2{0.0f, 20.0f}, Vec2{340.0f, 340.0f});
    won.fillImg = ui.Picture("m_FillImg", card, "", Vec2{0.0f, 20.0f}, Vec2{340.0f, 340.0f});
    won.fillImg->fillMethod = engine::FillMethod::Vertical;
    won.percentTxt = ui.Label("m_PercentTxt", card, "0%", Vec2{0.0f, -200.0f}, Vec2{400.0f, 100.0f},
                              72.0f, kInk, false);
    won.x3Btn = ui.Button("m_X3Btn", card, "ui_button_green", "x3 COINS",
                          Vec2{-kResultButtonX, -390.0f}, kResultButton, kAdBadge);
    won.nextBtn = ui.Button("m_NextBtn", card, "ui_button_blue", "NEXT",
                            Vec2{kResultButtonX, -390.0f}, kResultButton);
    // The celebration: the title rises into its ribbon as stars burst from the ribbon and
    // sparks from the reward's coin (a burst on the canvas plays from a picture, and spreads by
    // the picture's smaller side).
    GameObject* ribbon = card->transform()->Find("Ribbon")->gameObject();
    won.title = card->transform()->Find("Title")->gameObject()->GetComponent<engine::RectTransform>();
    for (const auto& [picture, texture, speed, size] :
         {std::tuple{ribbon, "fx_star", 13.0f, 1.0f}, std::tuple{coin, "fx_spark", 8.0f, 0.8f}}) {
        engine::ParticleRenderer* burst = ui.GoldBurst(picture);
        burst->emitter.texture = texture;
        burst->emitter.rate = 80.0f;
        burst->emitter.lifetime = 0.9f;
        burst->emitter.startSize = size;
        burst->emitter.startSpeed = speed;
        burst->emitter.duration = 0.35f;
        won.bursts.push_back(burst);
    }
    popup->Configure(won, context.economy.coinReward);
    context.HideAtStart(popup->gameObject());
    return popup;
}

}  // namespace mightmaze::views
