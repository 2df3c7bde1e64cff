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
// The HUD's top row of buttons and its square buttons.
constexpr float kHudTopY = 860.0f;
constexpr Vec2 kHudButton{140.0f, 140.0f};
// The coin pictures a win sends to the counter.
constexpr int kCoinFlyers = 6;

// Numbers a boss fight may have rising at once, and their colour.
constexpr int kBlowTexts = 3;
constexpr Color kBlowRed{1.0f, 0.36f, 0.28f, 1.0f};

void Floating(Widgets& ui, ViewContext& context, GameObject* parent, std::string name,
              float fontSize, Color colour) {
    engine::Text* text =
        ui.Label(std::move(name), parent, "", {}, Vec2{600.0f, fontSize * 1.3f}, fontSize, colour);
    auto* floating = text->gameObject()->AddComponent<FloatingText>();
    floating->SetText(text);
    context.HideAtStart(text->gameObject());
}

// The stick stands on the banner's band.
void Stick(Widgets& ui, GameObject* parent) {
    GameObject* base =
        ui.Image("joystick", parent, "ui_joystick_base", Vec2{0.0f, AboveBanner(kStickSize)},
                 Vec2{kStickSize, kStickSize}, Color{1.0f, 1.0f, 1.0f, 0.85f})
            ->gameObject();
    auto* stick = base->AddComponent<engine::Joystick>();
    stick->handle = ui.Picture("Handle", base, "ui_joystick_knob", {}, Vec2{170.0f, 170.0f})
                        ->GetComponent<engine::RectTransform>();
}

}  // namespace

// The in-game HUD over the battlefield, with the tutorials and popups of a level.
GameplayUI* BuildGameplayUI(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* root = ui.Stretched("GameplayUI", parent);
    // The top row: the level's name, and the retry in the corner (the back button, level with
    // them on the left, is made over the tutorials below).
    GameObject* top = ui.Row("Top", root, Vec2{0.0f, kHudTopY}, Vec2{kReference.x, kHudButton.y},
                             {.spacing = 70.0f, .padding = {.right = 30.0f}, .along = Align::End});
    ui.Label("m_LevelTxt", top, "Level 1", {}, Vec2{600.0f, 130.0f}, 90.0f);
    ui.IconButton("m_RetryBtn", top, "ui_button_blue", "ui_retry", {}, kHudButton);
    // The coins and the keys under it.
    GameObject* bars =
        ui.Row("Bars", root, Vec2{0.0f, kHudBarsY}, Vec2{kReference.x, kKeyPill.y},
               {.spacing = 275.0f, .padding = {.left = 45.0f}, .along = Align::Start});
    ui.CoinCounter(bars, "m_CoinTxt", {});
    ui.KeySlots(bars, {});
    ui.Button("m_X2PowerBtn", root, "ui_button_orange", "x2 POWER", kX2PowerPosition, kX2PowerSize,
              kAdBadge);
    Stick(ui, root);

    context.HideAtStart(
        ui.Picture("m_KeyEffect", root, "ui_key", {}, Vec2{110.0f, 110.0f})->gameObject());

    BuildTutorial(context, root, kStartTutorial);
    BuildTutorial(context, root, kFightTutorial);
    // Over the tutorials, which wait for a tap anywhere else, so that the way out of a level
    // stays open while they wait; the popups below still cover it.
    ui.IconButton("m_BackBtn", root, "ui_button_blue", "ui_back", Vec2{-440.0f, kHudTopY},
                  kHudButton);
    BuildChoosePetPopup(context, root);
    BuildLuckyBoxPopup(context, root);
    BuildVictoryPopup(context, root);
    BuildDefeatPopup(context, root);
    BuildBonusPopup(context, root);
    BuildNewSkinPopup(context, root);
    BuildBackKey(parent, BuildLeaveLevelPopup(context, root));
    // The "x2" of a doubled power and the numbers of a boss fight's blows, over the battlefield.
    Floating(ui, context, root, "m_X2Pop", 120.0f, kGold);
    GameObject* blows = ui.Stretched("m_BlowTexts", root);
    for (int i = 0; i < kBlowTexts; ++i) {
        Floating(ui, context, blows, fmt::format("m_BlowTxt{}", i), 96.0f, kBlowRed);
    }
    // Over every popup: a result's reward flies from its popup to the counter.
    GameObject* coins = ui.Stretched("m_CoinEffects", root);
    for (int i = 0; i < kCoinFlyers; ++i) {
        context.HideAtStart(
            ui.Picture(fmt::format("m_CoinEffect{}", i), coins, "ui_coin", {}, Vec2{90.0f, 90.0f})
                ->gameObject());
    }

    // The banner shows while this screen does, its popups included.
    root->AddComponent<BannerAdsLoader>();
    auto* gameplay = context.Bind(root->AddComponent<GameplayUI>());
    gameplay->SetX2Power(context.economy.x2Power);
    context.HideAtStart(root);
    return gameplay;
}

}  // namespace mightmaze::views
