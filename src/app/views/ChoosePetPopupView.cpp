/*
 * Builds the card that offers two pets, each with an icon, a power label and a take button, plus a
 * button to decline. It lays out two cells whatever the length of the pet list and fills in for
 * missing entries. The popup receives the whole list together with the buttons.
 */
#include "app/views/Views.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/ChoosePetPopup.h"

#include <fmt/format.h>

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

ChoosePetPopup* BuildChoosePetPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    const std::vector<PetData>& pets = context.inputs.pets;
    GameObject* card = nullptr;
    auto* popup = ui.PopupRoot<ChoosePetPopup>(kChoosePetFrame, parent, card);
    std::vector<engine::Button*> petButtons;
    for (size_t i = 0; i < 2; ++i) {
        const float x = i == 0 ? -210.0f : 210.0f;
        GameObject* cell = ui.Picture(fmt::format("Pet{}", i + 1), card, "ui_panel_dark",
                                      Vec2{x, 60.0f}, Vec2{380.0f, 560.0f})
                               ->gameObject();
        // The size check comes first, so a short list is not read past its end. A missing entry,
        // or one without a template, gets a numbered name: the second cell then uses icon_Pet_2.
        const std::string petName = i < pets.size() && pets[i].petTemplate
                                        ? std::string(pets[i].petTemplate.name())
                                        : fmt::format("Pet_{}", i + 1);
        ui.Picture("Icon", cell, "icon_" + petName, Vec2{0.0f, 90.0f}, Vec2{260.0f, 260.0f});
        const Power power = i < pets.size() ? pets[i].power : Power{};
        ui.Label("Power", cell, GainLabel(power), Vec2{0.0f, -110.0f}, Vec2{340.0f, 100.0f}, 72.0f,
                 kGold);
        petButtons.push_back(ui.Button(fmt::format("m_Pet{}Btn", i + 1), card, "ui_button_green",
                                       "TAKE", Vec2{x, -300.0f}, Vec2{360.0f, 140.0f}, kAdBadge));
    }
    // BuildBackKey lists this button by name under ChoosePetPopup, so a rename has to be made
    // there too.
    engine::Button* noPet = ui.Button("m_NoThanksBtn", card, "ui_button_grey", "No thanks",
                                      Vec2{0.0f, -450.0f}, Vec2{420.0f, 110.0f});
    popup->Configure(pets, petButtons[0], petButtons[1], noPet);
    context.HideAtStart(popup->gameObject());
    return popup;
}

}  // namespace mightmaze::views
