/*
 * Builds the popup that offers two pets, registers it to start hidden and returns it. A row on the
 * popup's card holds two columns made in a loop, and each takes its icon and power from the pet
 * list in the context's inputs. The same list then goes to the bound popup.
 */
#include "app/views/Views.h"
#include "ui/ChoosePetPopup.h"

#include <fmt/format.h>

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kPetCell{380.0f, 560.0f};
constexpr Vec2 kTakeButton{360.0f, 140.0f};
constexpr float kTakeGap = 10.0f;

}  // namespace

// The two pets side by side, each on its dark cell with the power it gives and its rewarded
// button under it; under them, going on without a pet.
ChoosePetPopup* BuildChoosePetPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    const std::vector<PetData>& pets = context.inputs.pets;
    GameObject* card = nullptr;
    auto* popup = ui.PopupRoot<ChoosePetPopup>(kChoosePetFrame, parent, card);
    // The height is the cell, the gap and the button added up, 560 + 10 + 140 = 710, so a change
    // to one of those constants resizes the column and the row with it.
    const Vec2 choice{kPetCell.x, kPetCell.y + kTakeGap + kTakeButton.y};
    GameObject* choices = ui.Row("Pets", card, Vec2{0.0f, -15.0f},
                                 Vec2{kChoosePetFrame.card.x, choice.y}, {.spacing = 40.0f});
    for (size_t i = 0; i < 2; ++i) {
        GameObject* column =
            ui.Column(fmt::format("Choice{}", i + 1), choices, {}, choice, {.spacing = kTakeGap});
        GameObject* cell =
            ui.Picture(fmt::format("Pet{}", i + 1), column, "ui_panel_dark", {}, kPetCell)
                ->gameObject();
        // Both columns are built even from a short list: a missing pet or an unset template falls
        // back to "Pet_1" or "Pet_2", giving an icon such as "icon_Pet_1".
        const std::string petName = i < pets.size() && pets[i].petTemplate
                                        ? std::string(pets[i].petTemplate.name())
                                        : fmt::format("Pet_{}", i + 1);
        ui.Picture("Icon", cell, "icon_" + petName, Vec2{0.0f, 90.0f}, Vec2{260.0f, 260.0f});
        const Power power = i < pets.size() ? pets[i].power : Power{};
        ui.Label("Power", cell, GainLabel(power), Vec2{0.0f, -110.0f}, Vec2{340.0f, 100.0f}, 72.0f,
                 kGold);
        ui.Button(fmt::format("m_Pet{}Btn", i + 1), column, "ui_button_green", "TAKE", {},
                  kTakeButton, kAdBadge);
    }
    ui.Button("m_NoThanksBtn", card, "ui_button_grey", "No thanks", Vec2{0.0f, -450.0f},
              Vec2{420.0f, 110.0f});
    context.Bind(popup)->SetPetDatas(pets);
    context.HideAtStart(popup->gameObject());
    return popup;
}

}  // namespace mightmaze::views
