// What every view builder works with: the widget constructors (an editor's prefabs), the widgets
// several views share (coin counter, key slots, gold burst, popup frame) and the context a
// builder gets (inputs, content values, the views that start hidden).
#pragma once

#include "app/UIScene.h"
#include "app/views/ViewLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/PartBinder.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class ParticleRenderer;
class Text;
namespace skel {
class SkeletonGraphic;
}
}  // namespace engine

namespace mightmaze {

class CoinCounter;
class KeyUI;

namespace views {

using Align = engine::LinearLayout::Align;
using Line = engine::LinearLayout::Settings;

// Small constructors for the widgets; every rectangle's centre sits `position` from its
// parent's centre, except under a row or a column, which places what is made in it (pass {}).
class Widgets {
public:
    explicit Widgets(engine::Engine& engine) : m_Engine(engine) {}

    engine::GameObject* Node(std::string name, engine::GameObject* parent, engine::Vec2 position,
                             engine::Vec2 size);
    // A box of `size` that places what is made in it one after another, left to right (a row)
    // or top to bottom (a column), as `line` says (its axis is the row's or the column's).
    engine::GameObject* Row(std::string name, engine::GameObject* parent, engine::Vec2 position,
                            engine::Vec2 size, Line line = {});
    engine::GameObject* Column(std::string name, engine::GameObject* parent, engine::Vec2 position,
                               engine::Vec2 size, Line line = {});
    // A rectangle filling its parent (a screen, a popup).
    engine::GameObject* Stretched(std::string name, engine::GameObject* parent);
    engine::Image* Image(std::string name, engine::GameObject* parent, std::string sprite,
                         engine::Vec2 position, engine::Vec2 size, engine::Color color = kWhite);
    // An image filling its parent (a screen's background).
    engine::Image* Background(engine::GameObject* parent, engine::Color color);
    // A picture that takes no clicks (icons on buttons, decorations).
    engine::Image* Picture(std::string name, engine::GameObject* parent, std::string sprite,
                           engine::Vec2 position, engine::Vec2 size, engine::Color color = kWhite);
    engine::Text* Label(std::string name, engine::GameObject* parent, std::string text,
                        engine::Vec2 position, engine::Vec2 size, float fontSize,
                        engine::Color color = kWhite, bool outlined = true);
    // A label in the plain body face, for a sentence (a tagline, a hint, a message): the round
    // display face is for titles, buttons and numbers.
    engine::Text* Sentence(std::string name, engine::GameObject* parent, std::string text,
                           engine::Vec2 position, engine::Vec2 size, float fontSize,
                           engine::Color color = kWhite, bool outlined = true);
    // A casual button: a glossy face with a caption, and a picture on its left when given (the
    // video badge of a rewarded offer, the shop's shirt).
    engine::Button* Button(std::string name, engine::GameObject* parent, std::string face,
                           std::string caption, engine::Vec2 position, engine::Vec2 size,
                           std::string badge = {});
    // An icon button without caption.
    engine::Button* IconButton(std::string name, engine::GameObject* parent, std::string face,
                               std::string icon, engine::Vec2 position, engine::Vec2 size);
    // A full-screen dim that swallows clicks meant for what lies beneath.
    void Backdrop(engine::GameObject* parent, engine::Color color = kDim);
    // A skin drawn on the canvas, standing on the bottom edge of its rectangle.
    engine::skel::SkeletonGraphic* Figure(engine::GameObject* parent, engine::Vec2 position,
                                          engine::Vec2 size);

    // A coin counter: a dark pill with the coin icon and the balance in `textName`, which counts
    // up to the saved balance.
    mightmaze::CoinCounter* CoinCounter(engine::GameObject* parent, const std::string& textName,
                                        engine::Vec2 position);
    // A row of key slots named m_Keys, each an empty key with its unlocked key over it.
    std::vector<KeyUI*> KeySlots(engine::GameObject* parent, engine::Vec2 position);
    // A reward's coin and beside it its `amount` in `textName`, `y` from the card's centre; the
    // coin is named Coin.
    engine::GameObject* CoinReward(engine::GameObject* card, std::string textName,
                                   std::string amount, float y);
    // The row of the two buttons at the foot of a result popup's card, centred `y` from the
    // card's centre: the rewarded offer made first (left), going on second (right).
    engine::GameObject* ResultButtons(engine::GameObject* card, float y);
    // The short gold burst of a claimed box or a chosen icon; it plays when told.
    engine::ParticleRenderer* GoldBurst(engine::GameObject* object);

    // A popup's root as `frame` gives it: stretched over the screen, its entrance and closing
    // animation, a dim and a card with ribbon and title (returned in `card`).
    template <class Popup>
    Popup* PopupRoot(const PopupFrame& frame, engine::GameObject* parent,
                     engine::GameObject*& card) {
        engine::Animator* animator = nullptr;
        engine::GameObject* root = PopupFrameObjects(frame, parent, card, animator);
        auto* popup = root->AddComponent<Popup>();
        popup->SetAnimator(animator);
        popup->m_MrecOffset = frame.mrecOffset;
        popup->SetCard(
            card->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>(),
            card->GetComponent<engine::RectTransform>(), kBannerBand);
        return popup;
    }

    engine::Engine& engine() { return m_Engine; }

private:
    engine::GameObject* LineNode(std::string name, engine::GameObject* parent,
                                 engine::Vec2 position, engine::Vec2 size, const Line& line);
    engine::GameObject* PopupFrameObjects(const PopupFrame& frame, engine::GameObject* parent,
                                          engine::GameObject*& card, engine::Animator*& animator);

    engine::Engine& m_Engine;
};

// The caption of a button made by Widgets::Button (the shop shows prices there).
engine::Text* CaptionOf(const engine::Button& button);

// What a view builder gets: the widgets, the scene's inputs and content values, and the list of
// views that start hidden (each is created active, so that it wakes and wires itself with the
// scene, and switched off when the awake batch ends).
struct ViewContext {
    Widgets& ui;
    const engine::Resources& resources;
    const UISceneInputs& inputs;
    const UIEconomy& economy;
    std::vector<engine::GameObject*>& startHidden;
    // The parts views could not find, which fail the scene's build.
    std::vector<std::string>& partFaults;

    void HideAtStart(engine::GameObject* object) { startHidden.push_back(object); }

    // The view finds its parts under its object (its BindParts), once, as it is built.
    template <class View>
    View* Bind(View* view) {
        engine::PartBinder parts(*view->gameObject());
        view->BindParts(parts);
        partFaults.insert(partFaults.end(), parts.faults().begin(), parts.faults().end());
        return view;
    }
};

}  // namespace views
}  // namespace mightmaze
