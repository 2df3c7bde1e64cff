#include "app/views/Views.h"
#include "ui/NewSkinPopup.h"

namespace mightmaze::views {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The offered skin in a glow, and under it taking it for a rewarded ad, or letting it go.
NewSkinPopup* BuildNewSkinPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    auto* popup = ui.PopupRoot<NewSkinPopup>(kNewSkinFrame, parent, card);
    ui.Picture("Glow", card, "ui_star", Vec2{0.0f, 120.0f}, Vec2{520.0f, 520.0f},
               Color{1.0f, 0.9f, 0.4f, 0.6f});
    auto* figure = ui.Figure(card, Vec2{0.0f, 100.0f}, Vec2{440.0f, 480.0f});
    GameObject* answers =
        ui.Column("Answers", card, Vec2{0.0f, -362.5f}, Vec2{480.0f, 275.0f}, {.spacing = 25.0f});
    ui.Button("m_GetBtn", answers, "ui_button_green", "GET IT", {}, Vec2{480.0f, 150.0f}, kAdBadge);
    ui.Button("m_LoseBtn", answers, "ui_button_grey", "Lose it", {}, Vec2{360.0f, 100.0f});
    context.Bind(popup);
    popup->SetSkeletonGraphic(figure, context.inputs.skeletons);
    context.HideAtStart(popup->gameObject());
    return popup;
}

}  // namespace mightmaze::views
