#include "app/views/Views.h"
#include "engine/ParticleRenderer.h"
#include "engine/ui/Image.h"
#include "ui/VictoryPopup.h"

#include <tuple>

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kSkinBar{340.0f, 340.0f};

}  // namespace

// The coins won, the bar toward the next skin with its percentage, and under them the rewarded
// tripling and going on.
VictoryPopup* BuildVictoryPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    auto* popup = ui.PopupRoot<VictoryPopup>(kVictoryFrame, parent, card);
    GameObject* reward = ui.CoinReward(card, "m_CointTxt", "100", 300.0f);
    // The bar: the skin's grey picture, and over it the same picture filling from the bottom.
    GameObject* bar = ui.Node("Bar", card, Vec2{0.0f, 20.0f}, kSkinBar);
    ui.Picture("m_ProgressImg", bar, "", {}, kSkinBar);
    ui.Picture("m_FillImg", bar, "", {}, kSkinBar)->fillMethod = engine::FillMethod::Vertical;
    ui.Label("m_PercentTxt", card, "0%", Vec2{0.0f, -200.0f}, Vec2{400.0f, 100.0f}, 72.0f, kInk,
             false);
    GameObject* buttons = ui.ResultButtons(card, -390.0f);
    ui.Button("m_X3Btn", buttons, "ui_button_green", "x3 COINS", {}, kResultButton, kAdBadge);
    ui.Button("m_NextBtn", buttons, "ui_button_blue", "NEXT", {}, kResultButton);
    // The celebration: the title rises into its ribbon as stars burst from the ribbon and
    // sparks from the reward's coin (a burst on the canvas plays from a picture, and spreads by
    // the picture's smaller side).
    GameObject* ribbon = card->transform()->Find("Ribbon")->gameObject();
    GameObject* coin = reward->transform()->Find("Coin")->gameObject();
    for (const auto& [picture, texture, speed, size] :
         {std::tuple{ribbon, "fx_star", 13.0f, 1.0f}, std::tuple{coin, "fx_spark", 8.0f, 0.8f}}) {
        engine::ParticleRenderer* burst = ui.GoldBurst(picture);
        burst->emitter.texture = texture;
        burst->emitter.rate = 80.0f;
        burst->emitter.lifetime = 0.9f;
        burst->emitter.startSize = size;
        burst->emitter.startSpeed = speed;
        burst->emitter.duration = 0.35f;
    }
    context.Bind(popup)->SetCoinReward(context.economy.coinReward);
    context.HideAtStart(popup->gameObject());
    return popup;
}

}  // namespace mightmaze::views
