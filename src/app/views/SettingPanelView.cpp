#include "app/views/Views.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/SettingPanel.h"

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

namespace {

// One row of the panel: icon (crossed out while the switch is off), caption and an on/off switch.
SettingPanel::Switch SwitchRow(Widgets& ui, GameObject* panel, const std::string& field,
                               const std::string& caption, const std::string& icon, float y) {
    SettingPanel::Switch row;
    row.onIcon = ui.Picture(field + "Icon", panel, "ui_" + icon + "_on", Vec2{-280.0f, y},
                            Vec2{100.0f, 100.0f})
                     ->gameObject();
    row.offIcon = ui.Picture(field + "IconOff", panel, "ui_" + icon + "_off", Vec2{-280.0f, y},
                             Vec2{100.0f, 100.0f})
                      ->gameObject();
    ui.Label(field + "Caption", panel, caption, Vec2{-60.0f, y}, Vec2{300.0f, 100.0f}, 60.0f, kInk,
             false);
    row.button = ui.Button("m_" + field + "SwitchBtn", panel, "ui_panel_dark", "", Vec2{230.0f, y},
                           Vec2{220.0f, 110.0f});
    row.onImg = ui.Picture("m_" + field + "OnImg", row.button->gameObject(), "ui_button_green",
                           Vec2{}, Vec2{220.0f, 110.0f})
                    ->gameObject();
    ui.Label("Caption", row.onImg, "ON", Vec2{}, Vec2{200.0f, 100.0f}, 54.0f);
    row.offImg = ui.Picture("m_" + field + "OffImg", row.button->gameObject(), "ui_button_grey",
                            Vec2{}, Vec2{220.0f, 110.0f})
                     ->gameObject();
    ui.Label("Caption", row.offImg, "OFF", Vec2{}, Vec2{200.0f, 100.0f}, 54.0f);
    return row;
}

}  // namespace

SettingPanel* BuildSettingPanel(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* root =
        ui.Image("SettingPanel", parent, "ui_panel", Vec2{0.0f, 80.0f}, Vec2{820.0f, 780.0f})
            ->gameObject();
    ui.Label("Title", root, "SETTINGS", Vec2{0.0f, 290.0f}, Vec2{700.0f, 120.0f}, 80.0f, kInk,
             false);
    const SettingPanel::Switch sound = SwitchRow(ui, root, "Sound", "Sound", "sound", 120.0f);
    const SettingPanel::Switch music = SwitchRow(ui, root, "Music", "Music", "music", -60.0f);
    const SettingPanel::Switch haptic =
        SwitchRow(ui, root, "Haptic", "Vibration", "haptic", -240.0f);
    root->AddComponent<engine::Animator>();
    auto* panel = root->AddComponent<SettingPanel>();
    panel->Configure(sound, music, haptic);
    context.HideAtStart(root);
    return panel;
}

}  // namespace mightmaze::views
