#include "app/views/Views.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/ToastView.h"

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

// The toast: a dark strip near the foot of the screen. Its own object stays on to count the
// message's time; only its content starts hidden.
ToastView* BuildToastView(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* root = ui.Stretched("Toast", parent);
    GameObject* content =
        ui.Picture("_content", root, "ui_panel_dark", Vec2{0.0f, -640.0f}, Vec2{900.0f, 130.0f})
            ->gameObject();
    ui.Sentence("Text", content, "", Vec2{0.0f, 2.0f}, Vec2{860.0f, 120.0f}, 50.0f);
    auto* toast = context.Bind(root->AddComponent<ToastView>());
    context.HideAtStart(content);
    return toast;
}

}  // namespace mightmaze::views
