#include "app/views/Views.h"
#include "core/DataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/PanelRating.h"

#include <fmt/format.h>

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr const char* kGoldStar = "ui_star";
constexpr const char* kSilverStar = "ui_star_silver";

}  // namespace

// The rating prompt: the star step and the feedback step on one card over a dim.
PanelRating* BuildPanelRating(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* root = ui.Stretched("PanelRating", parent);
    ui.Backdrop(root);
    GameObject* card =
        ui.Image("Card", root, "ui_panel", Vec2{0.0f, 60.0f}, kRatingCard)->gameObject();
    PanelRating::Parts parts;
    parts.goldStar = kGoldStar;
    parts.silverStar = kSilverStar;

    GameObject* step1 = ui.Node("_step1", card, Vec2{}, kRatingCard);
    ui.Label("Title", step1, "ENJOYING MIGHTMAZE?", Vec2{0.0f, 370.0f}, Vec2{860.0f, 120.0f}, 70.0f,
             kInk, false);
    ui.Sentence("Question", step1, "Tap a star to rate the game", Vec2{0.0f, 250.0f},
                Vec2{860.0f, 90.0f}, 52.0f, kInk, false);
    GameObject* stars = ui.Node("_btnArray", step1, Vec2{0.0f, 80.0f}, Vec2{860.0f, 170.0f});
    for (int i = 0; i < 5; ++i) {
        parts.btnArray.push_back(ui.Button(fmt::format("{}", i), stars, kSilverStar, "",
                                           Vec2{-340.0f + 170.0f * static_cast<float>(i), 0.0f},
                                           Vec2{150.0f, 150.0f}));
    }
    parts.btnRate = ui.Button("_btnRate", step1, "ui_button_green", "RATE", Vec2{0.0f, -130.0f},
                              Vec2{480.0f, 150.0f});
    parts.btnLater = ui.Button("_btnLater", step1, "ui_button_blue", "Later",
                               Vec2{-200.0f, -330.0f}, Vec2{360.0f, 120.0f});
    parts.btnNever = ui.Button("_btnNever", step1, "ui_button_grey", "Never", Vec2{200.0f, -330.0f},
                               Vec2{360.0f, 120.0f});
    parts.step1 = step1;

    GameObject* step2 = ui.Node("_step2", card, Vec2{}, kRatingCard);
    ui.Label("Title", step2, "THANK YOU!", Vec2{0.0f, 330.0f}, Vec2{860.0f, 120.0f}, 80.0f, kInk,
             false);
    ui.Sentence("Question", step2, "Tell us how to make the maze better?", Vec2{0.0f, 170.0f},
                Vec2{860.0f, 90.0f}, 50.0f, kInk, false);
    parts.btnGiveFeedback = ui.Button("_btnGiveFeedback", step2, "ui_button_green", "FEEDBACK",
                                      Vec2{0.0f, -60.0f}, Vec2{520.0f, 150.0f});
    parts.btnNoThanks = ui.Button("_btnNoThanks", step2, "ui_button_grey", "No thanks",
                                  Vec2{0.0f, -250.0f}, Vec2{420.0f, 120.0f});
    parts.step2 = step2;

    root->AddComponent<engine::Animator>()->SetEntranceBody(card);
    auto* panel = root->AddComponent<PanelRating>();
    panel->Configure(parts, context.inputs.review, DataManager::SaveStore());
    context.HideAtStart(step2);
    context.HideAtStart(root);
    return panel;
}

}  // namespace mightmaze::views
