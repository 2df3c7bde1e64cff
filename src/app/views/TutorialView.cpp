#include "app/views/Views.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Tutorial.h"

namespace mightmaze::views {

using engine::Vec2;

// A clear layer over the HUD that takes the tap. Its texts sit on a dark band at the foot of the
// screen, over the stick and the double-power button (neither can be used until the tap), so
// that they cover no room of the maze, no number and no health bar.
Tutorial* BuildTutorial(ViewContext& context, engine::GameObject* parent,
                        const TutorialText& text) {
    Widgets& ui = context.ui;
    engine::GameObject* root = ui.Stretched(text.name, parent);
    root->AddComponent<engine::Image>()->color = text.dim;
    engine::GameObject* band = ui.Picture("Band", root, "ui_panel_dark", Vec2{0.0f, kTutorialBandY},
                                          kTutorialBand, engine::Color{1.0f, 1.0f, 1.0f, 0.88f})
                                   ->gameObject();
    // The goal, the hint under it and the tapping hand: a bonus level's goal takes the same place.
    const auto caption = [&](const char* name, const char* words) {
        ui.Label(name, band, words, Vec2{0.0f, 175.0f}, Vec2{1000.0f, 130.0f}, 90.0f, kGold);
    };
    caption("Caption", text.caption);
    if (text.bonusCaption != nullptr) {
        caption("BonusCaption", text.bonusCaption);
    }
    ui.Sentence("Hint", band, text.hint, Vec2{0.0f, 70.0f}, Vec2{1000.0f, 90.0f}, 56.0f);
    ui.Picture("Hand", band, "ui_hand", Vec2{0.0f, -90.0f}, Vec2{180.0f, 180.0f});
    root->AddComponent<engine::Animator>()->SetEntranceBody(band);
    context.HideAtStart(root);
    return root->AddComponent<Tutorial>();
}

}  // namespace mightmaze::views
