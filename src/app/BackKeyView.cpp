/*
 * Builds the "leave the level?" popup under the HUD and puts the back key's handler on the canvas.
 * The helpers build on each other: Node makes an object with its rect, Picture adds an image to
 * it, Label adds outlined text, and Answer joins a picture and a label into a button. The finished
 * buttons go to LeaveLevelPopup, and that popup then goes to BackKey together with the list of
 * views and the buttons that close them.
 */
#include "app/BackKeyView.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/BackKey.h"
#include "ui/LeaveLevelPopup.h"

#include <string>
#include <utility>

namespace mightmaze {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kDim{0.04f, 0.03f, 0.10f, 0.72f};
constexpr Color kShadow{0.08f, 0.05f, 0.16f, 0.85f};
// Handed to both LeaveLevelPopup and BackKey, so the two keep working with the same button; it
// must follow any renaming in the HUD.
constexpr const char* kLeaveButton = "GameplayUI/m_BackBtn";

GameObject* Node(engine::Engine& engine, std::string name, GameObject* parent, Vec2 position,
                 Vec2 size) {
    GameObject* object = engine.CreateGameObject(std::move(name), parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
}

// Returns the image rather than its object, since Answer needs it as the button's target graphic;
// the object is still reached through gameObject().
engine::Image* Picture(engine::Engine& engine, std::string name, GameObject* parent,
                       std::string sprite, Vec2 position, Vec2 size, Color color = kWhite) {
    auto* image = Node(engine, std::move(name), parent, position, size)
                      ->AddComponent<engine::Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    return image;
}

void Label(engine::Engine& engine, GameObject* parent, std::string text, Vec2 position,
           Vec2 size, float fontSize) {
    GameObject* object = Node(engine, "Caption", parent, position, size);
    auto* label = object->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = kWhite;
    auto* outline = object->AddComponent<engine::Outline>();
    outline->effectColor = kShadow;
    outline->effectDistance = Vec2{3.0f, -4.0f};
}

engine::Button* Answer(engine::Engine& engine, std::string name, GameObject* card,
                       std::string face, std::string caption, Vec2 position) {
    // One size for both answers. The caption's box is 40 narrower, 320 of 360, which keeps long
    // text off the button's sides.
    const Vec2 size{360.0f, 150.0f};
    engine::Image* image = Picture(engine, std::move(name), card, std::move(face), position, size);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    Label(engine, image->gameObject(), std::move(caption), Vec2{0.0f, 4.0f},
          Vec2{size.x - 40.0f, size.y}, 60.0f);
    return button;
}

}  // namespace

GameObject* BuildBackKey(engine::Engine& engine, GameObject* canvas, GameObject* hud) {
    GameObject* root = engine.CreateGameObject("LeaveLevelPopup", hud);
    // Stretched over the HUD, so that the dim image on this same object covers all of it and not
    // just the card's area.
    root->AddComponent<engine::RectTransform>()->Stretch();
    auto* dim = root->AddComponent<engine::Image>();
    dim->sprite = "ui_backdrop";
    dim->color = kDim;
    GameObject* card =
        Picture(engine, "Card", root, "ui_panel", Vec2{0.0f, 40.0f}, Vec2{860.0f, 560.0f})
            ->gameObject();
    Label(engine, card, "Leave the level?", Vec2{0.0f, 120.0f}, Vec2{760.0f, 140.0f}, 80.0f);
    // The answers sit at -195 and 195, which is 390 apart; with a width of 360 each, a gap of 30
    // is left between them.
    engine::Button* yes =
        Answer(engine, "m_YesBtn", card, "ui_button_orange", "LEAVE", Vec2{-195.0f, -130.0f});
    // The object's name is part of the path "LeaveLevelPopup/m_NoBtn" in the key's list below, so
    // the two have to change together: the back key answers the question with STAY.
    engine::Button* no =
        Answer(engine, "m_NoBtn", card, "ui_button_green", "STAY", Vec2{195.0f, -130.0f});
    auto* confirm = root->AddComponent<LeaveLevelPopup>();
    confirm->Configure(yes, no, kLeaveButton);

    // The views the key closes, each by its own button; the result popups and the tutorials ask
    // for a choice, so the key does nothing while they are open.
    canvas->AddComponent<BackKey>()->Configure(
        {{"LeaveLevelPopup", "LeaveLevelPopup/m_NoBtn"},
         {"BuySkinPopup", "BuySkinPopup/m_BackBtn"},
         {"MenuUI/m_SettingPanel", "MenuUI/m_SettingBtn"},
         {"ChoosePetPopup", "ChoosePetPopup/m_NoThanksBtn"},
         {"LuckyBoxPopup", "LuckyBoxPopup/m_NoThanksBtn"},
         {"NewSkinPopup", "NewSkinPopup/m_LoseBtn"},
         {"VictoryPopup", ""},
         {"DefeatPopup", ""},
         {"BonusPopup", ""},
         {"StartTutorial", ""},
         {"FightTutorial", ""}},
        kLeaveButton, confirm);
    return root;
}

}  // namespace mightmaze
