/*
 * Builds the settings panel: a titled picture holding a column of three switch rows, for sound,
 * music and vibration. Both looks of a switch are built at once in the same place, one over the
 * other, rather than swapped later. The whole tree is made first, then the panel component binds
 * to it, and last the root joins the list of views that start hidden.
 */
#include "app/views/Views.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/SettingPanel.h"

#include <string>

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

namespace {

// Size of the switch button and of both pictures on it, so either picture covers the whole face.
// Its height is the row's too: three rows of 110 and two gaps of 70 make 470, the column's height.
constexpr Vec2 kSwitch{220.0f, 110.0f};

// One row of the panel: icon (crossed out while the switch is off), caption and an on/off switch,
// each at its column's place across the panel.
void SwitchRow(Widgets& ui, GameObject* rows, const std::string& field, const std::string& caption,
               const std::string& icon) {
    GameObject* row = ui.Node(field, rows, {}, Vec2{820.0f, kSwitch.y});
    ui.Picture(field + "Icon", row, "ui_" + icon + "_on", Vec2{-280.0f, 0.0f},
               Vec2{100.0f, 100.0f});
    ui.Picture(field + "IconOff", row, "ui_" + icon + "_off", Vec2{-280.0f, 0.0f},
               Vec2{100.0f, 100.0f});
    ui.Label(field + "Caption", row, caption, Vec2{-60.0f, 0.0f}, Vec2{300.0f, 100.0f}, 60.0f, kInk,
             false);
    // The field goes into the object's name, so "Sound" gives m_SoundSwitchBtn. The button's own
    // caption is empty, because the words come from the ON and OFF pictures laid over it.
    GameObject* button =
        ui.Button("m_" + field + "SwitchBtn", row, "ui_panel_dark", "", Vec2{230.0f, 0.0f}, kSwitch)
            ->gameObject();
    GameObject* on =
        ui.Picture("m_" + field + "OnImg", button, "ui_button_green", {}, kSwitch)->gameObject();
    ui.Label("Caption", on, "ON", {}, Vec2{200.0f, 100.0f}, 54.0f);
    GameObject* off =
        ui.Picture("m_" + field + "OffImg", button, "ui_button_grey", {}, kSwitch)->gameObject();
    ui.Label("Caption", off, "OFF", {}, Vec2{200.0f, 100.0f}, 54.0f);
}

}  // namespace

SettingPanel* BuildSettingPanel(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* root =
        ui.Image("SettingPanel", parent, "ui_panel", Vec2{0.0f, 80.0f}, Vec2{820.0f, 780.0f})
            ->gameObject();
    ui.Label("Title", root, "SETTINGS", Vec2{0.0f, 290.0f}, Vec2{700.0f, 120.0f}, 80.0f, kInk,
             false);
    // The three switches one under another, under the title.
    GameObject* rows =
        ui.Column("Switches", root, Vec2{0.0f, -60.0f}, Vec2{820.0f, 470.0f}, {.spacing = 70.0f});
    SwitchRow(ui, rows, "Sound", "Sound", "sound");
    SwitchRow(ui, rows, "Music", "Music", "music");
    SwitchRow(ui, rows, "Haptic", "Vibration", "haptic");
    root->AddComponent<engine::Animator>();
    // Binding looks for parts under the root, so it has to follow the rows.
    auto* panel = context.Bind(root->AddComponent<SettingPanel>());
    context.HideAtStart(root);
    return panel;
}

}  // namespace mightmaze::views
