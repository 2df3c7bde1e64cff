#include "app/views/Views.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/PanelNoInternet.h"

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

// The offline blocker: a night over the whole game with the Wi-Fi settings button. Its own
// object stays on to watch the network; only its content starts hidden.
PanelNoInternet* BuildPanelNoInternet(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* root = ui.Stretched("PanelNoInternet", parent);
    GameObject* content = ui.Stretched("_content", root);
    ui.Backdrop(content, kBlackout);
    // The crossed-out Wi-Fi over the title, then what to do and the button that does it.
    GameObject* header =
        ui.Column("Header", content, Vec2{0.0f, 297.5f}, Vec2{1000.0f, 465.0f}, {.spacing = 15.0f});
    ui.Picture("Icon", header, "ui_wifi_off", {}, Vec2{300.0f, 300.0f});
    ui.Label("Title", header, "NO INTERNET", {}, Vec2{1000.0f, 150.0f}, 110.0f, kGold);
    ui.Sentence("Message", content, "Connect to the internet to keep playing.", Vec2{0.0f, -10.0f},
                Vec2{980.0f, 90.0f}, 52.0f);
    ui.Button("btnOk", content, "ui_button_green", "WI-FI SETTINGS", Vec2{0.0f, -240.0f},
              Vec2{620.0f, 170.0f});
    // It fades in whole: the night covers the game from its first frame.
    content->AddComponent<engine::Animator>()->showScale = 1.0f;
    auto* panel = context.Bind(root->AddComponent<PanelNoInternet>());
    panel->SetServices(context.inputs.reachability, context.inputs.bridge);
    context.HideAtStart(content);
    return panel;
}

}  // namespace mightmaze::views
