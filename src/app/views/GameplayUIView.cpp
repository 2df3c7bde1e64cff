#include "ads/BannerAdsLoader.h"
#include "app/views/Views.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/FloatingText.h"
#include "ui/GameplayUI.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>

namespace mightmaze::views {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// A bonus level has no enemy: it is won by claiming every room.
const TutorialText kStartTutorial{"StartTutorial", "Beat every enemy!", "Claim every room!",
                                  "Tap to start, then steer with the stick", kClear};
const TutorialText kFightTutorial{"FightTutorial", "BOSS FIGHT!", nullptr, "Tap to fight",
                                  Color{0.3f, 0.0f, 0.05f, 0.35f}};

constexpr float kStickSize = 380.0f;
// The coin pictures a win sends to the counter.
constexpr int kCoinFlyers = 6;

// Numbers a boss fight may have rising at once, and their colour.
constexpr int kBlowTexts = 3;
constexpr Color kBlowRed{1.0f, 0.36f, 0.28f, 1.0f};

FloatingText* Floating(Widgets& ui, ViewContext& context, GameObject* parent, std::string name,
                       float fontSize, Color colour) {
    engine::Text* text = ui.Label(std::move(name), parent, "", Vec2{}, Vec2{600.0f, fontSize * 1.3f},
                                  fontSize, colour);
    auto* floating = text->gameObject()->AddComponent<FloatingText>();
    floating->SetText(text);
    context.HideAtStart(text->gameObject());
    return floating;
}

engine::RectTransform* FindRect(GameObject* root, std::string_view path) {
    engine::Transform* found = root->transform()->Find(path);
    return found != nullptr ? found->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

// The stick stands on the banner's band.
engine::Joystick* Stick(Widgets& ui, GameObject* parent) {
    GameObject* base =
        ui.Image("joystick", parent, "ui_joystick_base", Vec2{0.0f, AboveBanner(kStickSize)},
                 Vec2{kStickSize, kStickSize}, Color{1.0f, 1.0f, 1.0f, 0.85f})
            ->gameObject();
    auto* stick = base->AddComponent<engine::Joystick>();
    stick->handle = ui.Picture("Handle", base, "ui_joystick_knob", Vec2{}, Vec2{170.0f, 170.0f})
                        ->GetComponent<engine::RectTransform>();
    return stick;
}

}  // namespace

// The in-game HUD over the battlefield, with the tutorials and popups of a level.
GameplayUI* BuildGameplayUI(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* root = ui.Stretched("GameplayUI", parent);
    GameplayUI::Parts hud;
    hud.retryBtn = ui.IconButton("m_RetryBtn", root, "ui_button_blue", "ui_retry",
                                 Vec2{440.0f, 860.0f}, Vec2{140.0f, 140.0f});
    hud.levelTxt =
        ui.Label("m_LevelTxt", root, "Level 1", Vec2{0.0f, 860.0f}, Vec2{600.0f, 130.0f}, 90.0f);
    hud.coinCounter = ui.CoinCounter(root, "m_CoinTxt", Vec2{-330.0f, kHudBarsY});
    hud.coinIcon = FindRect(root, "Coins/Icon");
    hud.keys = ui.KeySlots(root, Vec2{300.0f, kHudBarsY});
    hud.x2PowerBtn = ui.Button("m_X2PowerBtn", root, "ui_button_orange", "x2 POWER",
                               kX2PowerPosition, kX2PowerSize, kAdBadge);
    hud.joystick = Stick(ui, root);

    engine::Image* keyEffect =
        ui.Picture("m_KeyEffect", root, "ui_key", Vec2{}, Vec2{110.0f, 110.0f});
    hud.keyEffect = keyEffect->GetComponent<engine::RectTransform>();
    context.HideAtStart(keyEffect->gameObject());

    const TutorialView start = BuildTutorial(context, root, kStartTutorial);
    hud.startTutorial = start.tutorial;
    hud.goalObj = start.caption;
    hud.bonusGoalObj = start.bonusCaption;
    hud.fightTutorial = BuildTutorial(context, root, kFightTutorial).tutorial;
    // Over the tutorials, which wait for a tap anywhere else, so that the way out of a level
    // stays open while they wait; the popups below still cover it.
    hud.backBtn = ui.IconButton("m_BackBtn", root, "ui_button_blue", "ui_back",
                                Vec2{-440.0f, 860.0f}, Vec2{140.0f, 140.0f});
    hud.choosePetPopup = BuildChoosePetPopup(context, root);
    hud.luckyBoxPopup = BuildLuckyBoxPopup(context, root);
    hud.victoryPopup = BuildVictoryPopup(context, root);
    hud.defeatPopup = BuildDefeatPopup(context, root);
    hud.bonusPopup = BuildBonusPopup(context, root);
    hud.newSkinPopup = BuildNewSkinPopup(context, root);
    BuildBackKey(parent, BuildLeaveLevelPopup(context, root));
    // The "x2" of a doubled power and the numbers of a boss fight's blows, over the battlefield.
    hud.x2Pop = Floating(ui, context, root, "m_X2Pop", 120.0f, kGold);
    for (int i = 0; i < kBlowTexts; ++i) {
        hud.blowTexts.push_back(Floating(ui, context, root, fmt::format("m_BlowTxt{}", i), 96.0f,
                                         kBlowRed));
    }
    // Over every popup: a result's reward flies from its popup to the counter.
    for (int i = 0; i < kCoinFlyers; ++i) {
        engine::Image* coin = ui.Picture(fmt::format("m_CoinEffect{}", i), root, "ui_coin", Vec2{},
                                         Vec2{90.0f, 90.0f});
        hud.coinEffects.push_back(coin->GetComponent<engine::RectTransform>());
        context.HideAtStart(coin->gameObject());
    }

    // The banner shows while this screen does, its popups included.
    root->AddComponent<BannerAdsLoader>();
    auto* gameplay = root->AddComponent<GameplayUI>();
    gameplay->Configure(hud, context.economy.x2Power);
    context.HideAtStart(root);
    return gameplay;
}

}  // namespace mightmaze::views
