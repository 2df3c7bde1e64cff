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

MenuUI* BuildMenuUI(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* root = ui.Stretched("MenuUI", parent);
    ui.Background(root, kSky);
    MenuUI::Parts menu;
    menu.settingBtn = ui.IconButton("m_SettingBtn", root, "ui_button_blue", "ui_settings",
                                    Vec2{430.0f, 850.0f}, Vec2{150.0f, 150.0f});
    ui.Label("Title", root, "MIGHTMAZE", Vec2{0.0f, 640.0f}, Vec2{1000.0f, 200.0f}, 140.0f, kGold);
    // A light behind the hero fills the sky between the title and the level row, and the hero
    // stands on a podium.
    ui.Picture("Rays", root, "ui_rays", Vec2{0.0f, 150.0f}, Vec2{1000.0f, 1000.0f},
               engine::Color{1.0f, 1.0f, 1.0f, 0.55f});
    ui.Picture("Stand", root, "ui_podium", Vec2{0.0f, -232.0f}, Vec2{420.0f, 82.0f});
    auto* figure = ui.Figure(root, Vec2{0.0f, 120.0f}, Vec2{640.0f, 700.0f});

    GameObject* progress =
        ui.Node("m_ProgressObj", root, Vec2{0.0f, -370.0f}, Vec2{900.0f, 150.0f});
    for (int i = 0; i < 5; ++i) {
        GameObject* slot =
            ui.Picture(fmt::format("{}", i), progress, "ui_progress_slot",
                       Vec2{-360.0f + 180.0f * static_cast<float>(i), 0.0f}, Vec2{140.0f, 140.0f})
                ->gameObject();
        // The level to play next wears the battle button's green, a little larger than its slot.
        menu.currentImages.push_back(
            ui.Picture("Current", slot, "ui_button_green", Vec2{}, Vec2{156.0f, 156.0f}));
        menu.progressImages.push_back(
            ui.Picture("Mark", slot, "ui_progress_mark", Vec2{}, Vec2{140.0f, 140.0f}));
        menu.progressTexts.push_back(
            ui.Label("Text", slot, "1", Vec2{0.0f, 2.0f}, Vec2{130.0f, 120.0f}, 64.0f));
        menu.laterImages.push_back(
            ui.Picture("Later", slot, "ui_lock", Vec2{46.0f, -46.0f}, Vec2{62.0f, 62.0f}));
        menu.lockImages.push_back(
            ui.Picture("Lock", slot, "ui_lock", Vec2{0.0f, 0.0f}, Vec2{100.0f, 100.0f}));
    }
    menu.progressObj = progress;
    menu.bonusTextObj = ui.Label("m_BonusTextObj", root, "BONUS LEVEL!", Vec2{0.0f, -370.0f},
                                 Vec2{900.0f, 150.0f}, 100.0f, kGold)
                            ->gameObject();
    GameObject* battleObj = ui.Node("m_BattleObj", root, Vec2{0.0f, -560.0f}, Vec2{620.0f, 200.0f});
    menu.battleBtn = ui.Button("m_BattleBtn", battleObj, "ui_button_green", "BATTLE", Vec2{},
                               Vec2{620.0f, 200.0f});
    // Two lines on the button: what it does, and the level it starts.
    CaptionOf(*menu.battleBtn)->GetComponent<engine::RectTransform>()->anchoredPosition =
        Vec2{0.0f, 30.0f};
    menu.battleLevelText = ui.Label("m_BattleLevelTxt", menu.battleBtn->gameObject(), "Level 1",
                                    Vec2{0.0f, -42.0f}, Vec2{560.0f, 70.0f}, 46.0f);
    GameObject* playObj = ui.Node("m_PlayObj", root, Vec2{0.0f, -560.0f}, Vec2{620.0f, 200.0f});
    menu.playBtn =
        ui.Button("m_PlayBtn", playObj, "ui_button_orange", "PLAY", Vec2{}, Vec2{620.0f, 200.0f});
    menu.battleObj = battleObj;
    menu.playObj = playObj;
    // The lowest row of buttons stands on the banner's band.
    menu.skinBtn = ui.Button("m_SkinBtn", root, "ui_button_blue", "SKINS",
                             Vec2{-330.0f, AboveBanner(140.0f)}, Vec2{360.0f, 140.0f}, "ui_shop");
    // Beside it, once the last level has been won: endless play, with the level it starts.
    menu.endlessBtn = ui.Button("m_EndlessBtn", root, "ui_button_orange", "ENDLESS",
                                Vec2{330.0f, AboveBanner(140.0f)}, Vec2{360.0f, 140.0f});
    CaptionOf(*menu.endlessBtn)->GetComponent<engine::RectTransform>()->anchoredPosition =
        Vec2{0.0f, 22.0f};
    menu.endlessLevelText = ui.Label("m_EndlessLevelTxt", menu.endlessBtn->gameObject(), "Level 1",
                                     Vec2{0.0f, -36.0f}, Vec2{320.0f, 50.0f}, 36.0f);

    // The settings panel lies over the whole figure and stand, clear of the title and the level
    // row, and below the settings button so that the button can close it again.
    menu.settingPanel = BuildSettingPanel(context, root);
    menu.skinPopup = BuildBuySkinPopup(context, root);
    // Made after the shop, so that the balance stays on show above it while the player shops.
    menu.coinCounter = ui.CoinCounter(root, "m_CoinText", Vec2{-330.0f, 850.0f});

    // The banner shows while this screen does, its popups included.
    root->AddComponent<BannerAdsLoader>();
    auto* menuUI = root->AddComponent<MenuUI>();
    menuUI->Configure(menu, context.resources);
    menuUI->SetSkeletonGraphic(figure, context.inputs.skeletons);
    context.HideAtStart(root);
    return menuUI;
}

}  // namespace mightmaze::views
