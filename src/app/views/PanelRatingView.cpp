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
// Later and never, side by side at the foot of the star step.
constexpr Vec2 kRatingAnswer{360.0f, 120.0f};

}  // namespace

// The rating prompt: the star step and the feedback step on one card over a dim.
PanelRating* BuildPanelRating(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* root = ui.Stretched("PanelRating", parent);
    ui.Backdrop(root);
    GameObject* card =
        ui.Image("Card", root, "ui_panel", Vec2{0.0f, 60.0f}, kRatingCard)->gameObject();

    // The star step: the question, the five stars over the rate button, and the answers that
    // put the question off.
    GameObject* step1 = ui.Node("_step1", card, {}, kRatingCard);
    GameObject* ask =
        ui.Column("Header", step1, Vec2{0.0f, 317.5f}, Vec2{860.0f, 225.0f}, {.spacing = 15.0f});
    ui.Label("Title", ask, "ENJOYING MIGHTMAZE?", {}, Vec2{860.0f, 120.0f}, 70.0f, kInk, false);
    ui.Sentence("Question", ask, "Tap a star to rate the game", {}, Vec2{860.0f, 90.0f}, 52.0f,
                kInk, false);
    GameObject* choice =
        ui.Column("Choice", step1, Vec2{0.0f, -20.0f}, Vec2{860.0f, 370.0f}, {.spacing = 50.0f});
    // One star to five, left to right.
    GameObject* stars = ui.Row("_btnArray", choice, {}, Vec2{860.0f, 170.0f}, {.spacing = 20.0f});
    for (int i = 0; i < 5; ++i) {
        ui.Button(fmt::format("{}", i), stars, kSilverStar, "", {}, Vec2{150.0f, 150.0f});
    }
    ui.Button("_btnRate", choice, "ui_button_green", "RATE", {}, Vec2{480.0f, 150.0f});
    GameObject* later = ui.Row("Answers", step1, Vec2{0.0f, -330.0f}, Vec2{860.0f, kRatingAnswer.y},
                               {.spacing = 40.0f});
    ui.Button("_btnLater", later, "ui_button_blue", "Later", {}, kRatingAnswer);
    ui.Button("_btnNever", later, "ui_button_grey", "Never", {}, kRatingAnswer);

    // The feedback step: the thanks and the question, over giving feedback or not.
    GameObject* step2 = ui.Node("_step2", card, {}, kRatingCard);
    GameObject* thanks =
        ui.Column("Header", step2, Vec2{0.0f, 257.5f}, Vec2{860.0f, 265.0f}, {.spacing = 55.0f});
    ui.Label("Title", thanks, "THANK YOU!", {}, Vec2{860.0f, 120.0f}, 80.0f, kInk, false);
    ui.Sentence("Question", thanks, "Tell us how to make the maze better?", {}, Vec2{860.0f, 90.0f},
                50.0f, kInk, false);
    GameObject* feedback =
        ui.Column("Answers", step2, Vec2{0.0f, -147.5f}, Vec2{520.0f, 325.0f}, {.spacing = 55.0f});
    ui.Button("_btnGiveFeedback", feedback, "ui_button_green", "FEEDBACK", {},
              Vec2{520.0f, 150.0f});
    ui.Button("_btnNoThanks", feedback, "ui_button_grey", "No thanks", {}, Vec2{420.0f, 120.0f});

    root->AddComponent<engine::Animator>()->SetEntranceBody(card);
    auto* panel = context.Bind(root->AddComponent<PanelRating>());
    panel->SetStarSprites(kGoldStar, kSilverStar);
    panel->SetServices(context.inputs.review, DataManager::SaveStore());
    context.HideAtStart(step2);
    context.HideAtStart(root);
    return panel;
}

}  // namespace mightmaze::views
