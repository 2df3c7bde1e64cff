#include "app/views/Views.h"
#include "engine/ui/Image.h"
#include "ui/Tutorial.h"

namespace mightmaze::views {

using engine::Vec2;

// A clear layer over the HUD that takes the tap.
Tutorial* BuildTutorial(ViewContext& context, engine::GameObject* parent,
                        const TutorialText& text) {
    Widgets& ui = context.ui;
    engine::GameObject* root = ui.Stretched(text.name, parent);
    root->AddComponent<engine::Image>()->color = text.dim;
    ui.Label("Caption", root, text.caption, Vec2{0.0f, 260.0f}, Vec2{1000.0f, 160.0f}, 96.0f,
             kGold);
    ui.Picture("Hand", root, "ui_hand", Vec2{60.0f, -240.0f}, Vec2{200.0f, 200.0f});
    ui.Label("Hint", root, text.hint, Vec2{0.0f, -420.0f}, Vec2{1000.0f, 100.0f}, 60.0f);
    context.HideAtStart(root);
    return root->AddComponent<Tutorial>();
}

}  // namespace mightmaze::views
