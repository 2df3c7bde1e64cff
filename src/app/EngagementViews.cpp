/*
 * Assembles three views out of game objects: a two-step rating card, a full-screen offline notice
 * and a toast strip. Small helpers stack on each other, Node under Picture and Label, and those
 * two under Button, so position, size and press handling are set in one place. Each builder makes
 * its widgets first, then adds the view's component to the root and hands it the references
 * through Configure. What happens on a press is left to those components; here the buttons only
 * get their looks and their place.
 */
#include "app/EngagementViews.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/PanelNoInternet.h"
#include "services/PanelRating.h"
#include "ui/ToastView.h"

#include <fmt/format.h>

#include <algorithm>

#include <string>
#include <utility>

namespace mightmaze {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1.0f};
constexpr Color kInk{0.16f, 0.13f, 0.27f, 1.0f};
constexpr Color kShadow{0.08f, 0.05f, 0.16f, 0.85f};
// The two backdrop colours differ mainly in alpha: at 0.72 the game still shows through behind the
// rating card, at 0.97 the offline notice hides it almost entirely.
constexpr Color kDim{0.04f, 0.03f, 0.10f, 0.72f};
constexpr Color kNight{0.09f, 0.07f, 0.22f, 0.97f};

// The star row is built with the silver sprite, and both names go to the rating panel in its
// Parts, so a renamed sprite has to change only here.
constexpr const char* kGoldStar = "ui_star";
constexpr const char* kSilverStar = "ui_star_silver";

// The base of the placed widgets. Position and size go to the RectTransform as anchoredPosition
// and sizeDelta, so they are relative to the parent's anchors and not to the screen.
GameObject* Node(engine::Engine& engine, std::string name, GameObject* parent, Vec2 position,
                 Vec2 size) {
    GameObject* object = engine.CreateGameObject(std::move(name), parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
}

GameObject* Stretched(engine::Engine& engine, std::string name, GameObject* parent) {
    GameObject* object = engine.CreateGameObject(std::move(name), parent);
    object->AddComponent<engine::RectTransform>()->Stretch();
    return object;
}

// Presses pass through a picture unless takesHits is set, so decoration such as the offline icon
// does not block what lies under it. The card and the buttons ask for hits explicitly.
engine::Image* Picture(engine::Engine& engine, std::string name, GameObject* parent,
                       std::string sprite, Vec2 position, Vec2 size, bool takesHits = false,
                       Color color = kWhite) {
    auto* image =
        Node(engine, std::move(name), parent, position, size)->AddComponent<engine::Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = takesHits;
    return image;
}

// The outline is a second component on the same object as the text. Dark kInk labels on the light
// card switch it off.
engine::Text* Label(engine::Engine& engine, std::string name, GameObject* parent, std::string text,
                    Vec2 position, Vec2 size, float fontSize, Color color = kWhite,
                    bool outlined = true) {
    GameObject* object = Node(engine, std::move(name), parent, position, size);
    auto* label = object->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    if (outlined) {
        auto* outline = object->AddComponent<engine::Outline>();
        outline->effectColor = kShadow;
        outline->effectDistance = Vec2{3.0f, -4.0f};
    }
    return label;
}

engine::Button* Button(engine::Engine& engine, std::string name, GameObject* parent,
                       std::string face, std::string caption, Vec2 position, Vec2 size) {
    engine::Image* image =
        Picture(engine, std::move(name), parent, std::move(face), position, size, true);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    if (!caption.empty()) {
        Label(engine, "Caption", image->gameObject(), std::move(caption), Vec2{0.0f, 4.0f},
              Vec2{size.x - 40.0f, size.y}, std::min(size.y * 0.42f, 64.0f));
    }
    return button;
}

// A full-screen layer that takes every press meant for what lies beneath.
void Backdrop(engine::Engine& engine, GameObject* parent, Color color) {
    // Callers add the backdrop before the other children, because later siblings are drawn over
    // earlier ones; added last, it would cover the card or the texts.
    auto* image = Stretched(engine, "Backdrop", parent)->AddComponent<engine::Image>();
    image->sprite = "ui_backdrop";
    image->color = color;
}

}  // namespace

// Both steps are laid over the same card at the same size, so just one of them may be visible at a
// time. The widgets are collected in Parts as they are made and passed on in one Configure call,
// together with the review service and the save store.
PanelRating* BuildRatingPanel(engine::Engine& engine, GameObject* canvas,
                              platform::IStoreReview* review, engine::ISaveStore* store,
                              StartHidden& startHidden) {
    GameObject* root = Stretched(engine, "PanelRating", canvas);
    Backdrop(engine, root, kDim);
    GameObject* card =
        Picture(engine, "Card", root, "ui_panel", Vec2{0.0f, 60.0f}, Vec2{920.0f, 1000.0f}, true)
            ->gameObject();
    PanelRating::Parts parts;
    parts.goldStar = kGoldStar;
    parts.silverStar = kSilverStar;

    GameObject* step1 = Node(engine, "_step1", card, Vec2{}, Vec2{920.0f, 1000.0f});
    Label(engine, "Title", step1, "ENJOYING MIGHTMAZE?", Vec2{0.0f, 370.0f}, Vec2{860.0f, 120.0f},
          70.0f, kInk, false);
    Label(engine, "Question", step1, "Tap a star to rate the game", Vec2{0.0f, 250.0f},
          Vec2{860.0f, 90.0f}, 52.0f, kInk, false);
    GameObject* stars = Node(engine, "_btnArray", step1, Vec2{0.0f, 80.0f}, Vec2{860.0f, 170.0f});
    // Stars are 170 apart around the centre: x runs -340, -170, 0, 170, 340, and with a width of
    // 150 that leaves gaps of 20. The object name and the place in btnArray are both the index
    // from 0 at the left, so the order of this loop is what ties a button to its rating.
    for (int i = 0; i < 5; ++i) {
        engine::Image* star = Picture(engine, fmt::format("{}", i), stars, kSilverStar,
                                      Vec2{-340.0f + 170.0f * static_cast<float>(i), 0.0f},
                                      Vec2{150.0f, 150.0f}, true);
        auto* button = star->gameObject()->AddComponent<engine::Button>();
        button->targetGraphic = star;
        parts.btnArray.push_back(button);
    }
    parts.btnRate = Button(engine, "_btnRate", step1, "ui_button_green", "RATE",
                           Vec2{0.0f, -130.0f}, Vec2{480.0f, 150.0f});
    parts.btnLater = Button(engine, "_btnLater", step1, "ui_button_blue", "Later",
                            Vec2{-200.0f, -330.0f}, Vec2{360.0f, 120.0f});
    parts.btnNever = Button(engine, "_btnNever", step1, "ui_button_grey", "Never",
                            Vec2{200.0f, -330.0f}, Vec2{360.0f, 120.0f});
    parts.step1 = step1;

    GameObject* step2 = Node(engine, "_step2", card, Vec2{}, Vec2{920.0f, 1000.0f});
    Label(engine, "Title", step2, "THANK YOU!", Vec2{0.0f, 330.0f}, Vec2{860.0f, 120.0f}, 80.0f,
          kInk, false);
    Label(engine, "Question", step2, "Tell us how to make the maze better?", Vec2{0.0f, 170.0f},
          Vec2{860.0f, 90.0f}, 50.0f, kInk, false);
    parts.btnGiveFeedback = Button(engine, "_btnGiveFeedback", step2, "ui_button_green", "FEEDBACK",
                                   Vec2{0.0f, -60.0f}, Vec2{520.0f, 150.0f});
    parts.btnNoThanks = Button(engine, "_btnNoThanks", step2, "ui_button_grey", "No thanks",
                               Vec2{0.0f, -250.0f}, Vec2{420.0f, 120.0f});
    parts.step2 = step2;

    auto* panel = root->AddComponent<PanelRating>();
    panel->Configure(parts, review, store);
    // Step 2 is listed besides the root so that it stays hidden by itself: when the root is
    // switched on again, step 1 shows alone.
    startHidden.push_back(step2);
    startHidden.push_back(root);
    return panel;
}

// The component sits on the root while the visuals hang under the content child. Only the content
// is put on the hidden list, so the root that carries the panel stays active and can show the
// notice later; the rating panel, by contrast, hides its root.
PanelNoInternet* BuildNoInternetPanel(engine::Engine& engine, GameObject* canvas,
                                      const platform::INetworkReachability* reachability,
                                      platform::IPhoneBridge* bridge, StartHidden& startHidden) {
    GameObject* root = Stretched(engine, "PanelNoInternet", canvas);
    GameObject* content = Stretched(engine, "_content", root);
    Backdrop(engine, content, kNight);
    Picture(engine, "Icon", content, "ui_wifi_off", Vec2{0.0f, 380.0f}, Vec2{300.0f, 300.0f});
    Label(engine, "Title", content, "NO INTERNET", Vec2{0.0f, 140.0f}, Vec2{1000.0f, 150.0f},
          110.0f, kGold);
    Label(engine, "Message", content, "Connect to the internet to keep playing.",
          Vec2{0.0f, -10.0f}, Vec2{980.0f, 90.0f}, 52.0f);
    engine::Button* ok = Button(engine, "btnOk", content, "ui_button_green", "WI-FI SETTINGS",
                                Vec2{0.0f, -240.0f}, Vec2{620.0f, 170.0f});
    auto* panel = root->AddComponent<PanelNoInternet>();
    panel->Configure(content, ok, reachability, bridge);
    startHidden.push_back(content);
    return panel;
}

// Split into root and content like the offline notice, for the same reason. The strip is a picture
// that takes no hits, so it does not act as a button over the game, and its text starts empty
// until a message is shown.
ToastView* BuildToast(engine::Engine& engine, GameObject* canvas, StartHidden& startHidden) {
    GameObject* root = Stretched(engine, "Toast", canvas);
    GameObject* content = Picture(engine, "_content", root, "ui_panel_dark", Vec2{0.0f, -640.0f},
                                  Vec2{900.0f, 130.0f})
                              ->gameObject();
    engine::Text* text =
        Label(engine, "Text", content, "", Vec2{0.0f, 2.0f}, Vec2{860.0f, 120.0f}, 50.0f);
    auto* toast = root->AddComponent<ToastView>();
    toast->Configure(content, text);
    startHidden.push_back(content);
    return toast;
}

}  // namespace mightmaze
