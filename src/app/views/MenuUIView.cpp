#include "ads/BannerAdsLoader.h"
#include "app/views/Views.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/MenuUI.h"

#include <fmt/format.h>

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kMenuButton{360.0f, 140.0f};
constexpr Vec2 kBattleButton{620.0f, 200.0f};
constexpr Vec2 kLevelSlot{140.0f, 140.0f};

// A band of the screen, as wide as it, `height` tall.
GameObject* Band(Widgets& ui, const char* name, GameObject* screen, float height) {
    return ui.Node(name, screen, {}, Vec2{kReference.x, height});
}

// A button with two lines: what it does, raised to `captionY`, and the level it starts in
// `levelName` at `levelY`.
engine::Button* TwoLineButton(Widgets& ui, const char* name, GameObject* parent, const char* face,
                              const char* caption, Vec2 size, const char* levelName, Vec2 levelSize,
                              float fontSize, float captionY, float levelY) {
    engine::Button* button = ui.Button(name, parent, face, caption, {}, size);
    CaptionOf(*button)->GetComponent<engine::RectTransform>()->anchoredPosition =
        Vec2{0.0f, captionY};
    ui.Label(levelName, button->gameObject(), "Level 1", Vec2{0.0f, levelY}, levelSize, fontSize);
    return button;
}

}  // namespace

MenuUI* BuildMenuUI(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* root = ui.Stretched("MenuUI", parent);
    ui.Background(root, kSky);
    // The screen from top to bottom, standing on the banner's band.
    GameObject* screen =
        ui.Column("Screen", root, {}, kReference, {.padding = {.bottom = kBannerBand}});

    GameObject* top = ui.Row("Top", screen, {}, Vec2{kReference.x, 220.0f},
                             {.padding = {.right = 35.0f}, .along = Align::End});
    ui.IconButton("m_SettingBtn", top, "ui_button_blue", "ui_settings", {}, Vec2{150.0f, 150.0f});
    ui.Label("Title", screen, "MIGHTMAZE", {}, Vec2{1000.0f, 200.0f}, 140.0f, kGold);

    // A light behind the hero fills the sky between the title and the level row, and the hero
    // stands on a podium.
    GameObject* hero = Band(ui, "Hero", screen, 830.0f);
    ui.Picture("Rays", hero, "ui_rays", Vec2{0.0f, 25.0f}, Vec2{1000.0f, 1000.0f},
               engine::Color{1.0f, 1.0f, 1.0f, 0.55f});
    ui.Picture("Stand", hero, "ui_podium", Vec2{0.0f, -357.0f}, Vec2{420.0f, 82.0f});
    auto* figure = ui.Figure(hero, Vec2{0.0f, -5.0f}, Vec2{640.0f, 700.0f});

    // The block of five levels, or in its place the word of a pending bonus level.
    GameObject* levels = Band(ui, "Levels", screen, 160.0f);
    GameObject* progress =
        ui.Row("m_ProgressObj", levels, {}, Vec2{900.0f, 150.0f}, {.spacing = 40.0f});
    for (int i = 0; i < 5; ++i) {
        GameObject* slot =
            ui.Picture(fmt::format("{}", i), progress, "ui_progress_slot", {}, kLevelSlot)
                ->gameObject();
        // The level to play next wears the battle button's green, a little larger than its slot.
        ui.Picture("Current", slot, "ui_button_green", {}, Vec2{156.0f, 156.0f});
        ui.Picture("Mark", slot, "ui_progress_mark", {}, kLevelSlot);
        ui.Label("Text", slot, "1", Vec2{0.0f, 2.0f}, Vec2{130.0f, 120.0f}, 64.0f);
        ui.Picture("Later", slot, "ui_lock", Vec2{46.0f, -46.0f}, Vec2{62.0f, 62.0f});
        ui.Picture("Lock", slot, "ui_lock", {}, Vec2{100.0f, 100.0f});
    }
    ui.Label("m_BonusTextObj", levels, "BONUS LEVEL!", {}, Vec2{900.0f, 150.0f}, 100.0f, kGold);

    // The battle button, or in its place the play button of a pending bonus level.
    GameObject* start = Band(ui, "Start", screen, 220.0f);
    TwoLineButton(ui, "m_BattleBtn", ui.Node("m_BattleObj", start, {}, kBattleButton),
                  "ui_button_green", "BATTLE", kBattleButton, "m_BattleLevelTxt",
                  Vec2{560.0f, 70.0f}, 46.0f, 30.0f, -42.0f);
    ui.Button("m_PlayBtn", ui.Node("m_PlayObj", start, {}, kBattleButton), "ui_button_orange",
              "PLAY", {}, kBattleButton);

    // The lowest row: the shop, and beside it, once the last level has been won, endless play.
    // Without endless play the shop keeps its place under the coins.
    GameObject* lowest =
        ui.Row("Lowest", screen, {}, Vec2{kReference.x, kMenuButton.y},
               {.spacing = 300.0f, .padding = {.left = 30.0f}, .along = Align::Start});
    ui.Button("m_SkinBtn", lowest, "ui_button_blue", "SKINS", {}, kMenuButton, "ui_shop");
    TwoLineButton(ui, "m_EndlessBtn", lowest, "ui_button_orange", "ENDLESS", kMenuButton,
                  "m_EndlessLevelTxt", Vec2{320.0f, 50.0f}, 36.0f, 22.0f, -36.0f);

    // The settings panel lies over the whole figure and stand, clear of the title and the level
    // row, and below the settings button so that the button can close it again.
    BuildSettingPanel(context, root);
    BuildBuySkinPopup(context, root);
    // Made after the shop, so that the balance stays on show above it while the player shops;
    // level with the settings button.
    ui.CoinCounter(root, "m_CoinText", Vec2{-330.0f, 850.0f});

    // The banner shows while this screen does, its popups included.
    root->AddComponent<BannerAdsLoader>();
    auto* menuUI = context.Bind(root->AddComponent<MenuUI>());
    menuUI->SetResources(context.resources);
    menuUI->SetSkeletonGraphic(figure, context.inputs.skeletons);
    context.HideAtStart(root);
    return menuUI;
}

}  // namespace mightmaze::views
