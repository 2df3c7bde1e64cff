/*
 * Builds the new skin card: a figure over a glow, with a button to get the skin and a smaller one
 * to lose it. The glow is made before the figure so that it is drawn behind it.
 */
#include "app/views/Views.h"
#include "engine/ui/Button.h"
#include "ui/NewSkinPopup.h"

namespace mightmaze::views {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

NewSkinPopup* BuildNewSkinPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    auto* popup = ui.PopupRoot<NewSkinPopup>(kNewSkinFrame, parent, card);
    ui.Picture("Glow", card, "ui_star", Vec2{0.0f, 120.0f}, Vec2{520.0f, 520.0f},
               Color{1.0f, 0.9f, 0.4f, 0.6f});
    auto* figure = ui.Figure(card, Vec2{0.0f, 100.0f}, Vec2{440.0f, 480.0f});
    engine::Button* get = ui.Button("m_GetBtn", card, "ui_button_green", "GET IT",
                                    Vec2{0.0f, -300.0f}, Vec2{480.0f, 150.0f}, kAdBadge);
    // BuildBackKey lists this button as the one that closes NewSkinPopup, so its name must stay
    // the same in both places.
    engine::Button* lose = ui.Button("m_LoseBtn", card, "ui_button_grey", "Lose it",
                                     Vec2{0.0f, -450.0f}, Vec2{360.0f, 100.0f});
    popup->Configure(get, lose);
    popup->SetSkeletonGraphic(figure, context.inputs.skeletons);
    context.HideAtStart(popup->gameObject());
    return popup;
}

}  // namespace mightmaze::views
