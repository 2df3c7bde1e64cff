/*
 * Turns names, sprites, positions and sizes into game objects with their components, from bare
 * rectangles up to whole popup frames. Larger widgets are put together from smaller ones: a button
 * is an image with a label and a badge, and a popup frame is a backdrop, a card, a ribbon and a
 * title. Most calls pass through Node, which makes the rectangle, while full-size layers use
 * Stretched. Children hang under the parent they are given, and their names matter, since
 * CaptionOf and some view builders find them again by name.
 */
#include "app/views/ViewKit.h"

#include "engine/ParticleRenderer.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CoinCounter.h"
#include "ui/KeyUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace mightmaze::views {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The base of every widget with a place and size of its own. The parent is set at creation, so a
// row or column above is already there when the size is set.
GameObject* Widgets::Node(std::string name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* object = m_Engine.CreateGameObject(std::move(name), parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    // Through SetSize: a row or column it is made in places it again.
    rect->SetSize(size);
    return object;
}

GameObject* Widgets::Row(std::string name, GameObject* parent, Vec2 position, Vec2 size,
                         Line line) {
    // Overwrites whatever axis the caller's settings carried; line is a copy, so the caller's own
    // settings stay as they were.
    line.axis = engine::LinearLayout::Axis::Row;
    return LineNode(std::move(name), parent, position, size, line);
}

GameObject* Widgets::Column(std::string name, GameObject* parent, Vec2 position, Vec2 size,
                            Line line) {
    line.axis = engine::LinearLayout::Axis::Column;
    return LineNode(std::move(name), parent, position, size, line);
}

// Shared by Row and Column, which set the axis first. The layout is configured while the box is
// still empty, before the caller adds anything to it.
GameObject* Widgets::LineNode(std::string name, GameObject* parent, Vec2 position, Vec2 size,
                              const Line& line) {
    GameObject* object = Node(std::move(name), parent, position, size);
    object->AddComponent<engine::LinearLayout>()->Configure(line);
    return object;
}

GameObject* Widgets::Stretched(std::string name, GameObject* parent) {
    GameObject* object = m_Engine.CreateGameObject(std::move(name), parent);
    object->AddComponent<engine::RectTransform>()->Stretch();
    return object;
}

engine::Image* Widgets::Image(std::string name, GameObject* parent, std::string sprite,
                              Vec2 position, Vec2 size, Color color) {
    auto* image = Node(std::move(name), parent, position, size)->AddComponent<engine::Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    return image;
}

// The zero position and size only fill Image's parameters; Stretch then makes the rectangle follow
// its parent.
engine::Image* Widgets::Background(GameObject* parent, Color color) {
    engine::Image* image = Image("Background", parent, "ui_backdrop", Vec2{}, Vec2{}, color);
    image->GetComponent<engine::RectTransform>()->Stretch();
    return image;
}

engine::Image* Widgets::Picture(std::string name, GameObject* parent, std::string sprite,
                                Vec2 position, Vec2 size, Color color) {
    engine::Image* image = Image(std::move(name), parent, std::move(sprite), position, size, color);
    // Without this an icon lying on a button could take the click meant for the button beneath.
    image->raycastTarget = false;
    return image;
}

engine::Text* Widgets::Label(std::string name, GameObject* parent, std::string text, Vec2 position,
                             Vec2 size, float fontSize, Color color, bool outlined) {
    GameObject* object = Node(std::move(name), parent, position, size);
    auto* label = object->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    // The outline goes on the text's own object, shifted 3 right and 4 down. Dark ink or amber
    // text on light cards is made with outlined false.
    if (outlined) {
        auto* outline = object->AddComponent<engine::Outline>();
        outline->effectColor = kShadow;
        outline->effectDistance = Vec2{3.0f, -4.0f};
    }
    return label;
}

engine::Text* Widgets::Sentence(std::string name, GameObject* parent, std::string text,
                                Vec2 position, Vec2 size, float fontSize, Color color,
                                bool outlined) {
    engine::Text* label =
        Label(std::move(name), parent, std::move(text), position, size, fontSize, color, outlined);
    label->face = engine::TextFace::Body;
    return label;
}

// The face is made with Image, not Picture, so that it can take clicks. Caption and badge are
// children of the face, and each is left out when its string is empty.
engine::Button* Widgets::Button(std::string name, GameObject* parent, std::string face,
                                std::string caption, Vec2 position, Vec2 size, std::string badge) {
    engine::Image* image = Image(std::move(name), parent, std::move(face), position, size);
    GameObject* object = image->gameObject();
    auto* button = object->AddComponent<engine::Button>();
    button->targetGraphic = image;
    // Badge and caption are sized from the button. For a 390 x 150 button with a badge, the badge
    // is 82.5 wide and the shift 49.25, so the caption's box is 251.5 wide and runs from -76.5 to
    // 175. The badge's right edge is at -88.5, which leaves 12 between them. With no badge the
    // shift is 0 and the caption is centred.
    const float badgeSize = size.y * 0.55f;
    const float shift = badge.empty() ? 0.0f : badgeSize * 0.5f + 8.0f;
    if (!caption.empty()) {
        // A height of 150 gives 63; from about 153 up the size stays at 64.
        const float fontSize = std::min(size.y * 0.42f, 64.0f);
        Label("Caption", object, std::move(caption), Vec2{shift, 4.0f},
              Vec2{size.x - 40.0f - shift * 2.0f, size.y}, fontSize);
    }
    if (!badge.empty()) {
        Picture("Badge", object, std::move(badge),
                Vec2{-size.x * 0.5f + badgeSize * 0.5f + 24.0f, 4.0f}, Vec2{badgeSize, badgeSize});
    }
    return button;
}

engine::Button* Widgets::IconButton(std::string name, GameObject* parent, std::string face,
                                    std::string icon, Vec2 position, Vec2 size) {
    // The empty caption means no Caption child is made, so CaptionOf returns null for an icon
    // button.
    engine::Button* button = Button(std::move(name), parent, std::move(face), "", position, size);
    Picture("Icon", button->gameObject(), std::move(icon), Vec2{},
            Vec2{size.x * 0.62f, size.y * 0.62f});
    return button;
}

// Built on an Image whose raycastTarget is left as it is, unlike Picture's, because the dim has to
// catch clicks.
void Widgets::Backdrop(GameObject* parent, Color color) {
    GameObject* object = Stretched("Backdrop", parent);
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = "ui_backdrop";
    image->color = color;
}

engine::skel::SkeletonGraphic* Widgets::Figure(GameObject* parent, Vec2 position, Vec2 size) {
    return Node("Figure", parent, position, size)->AddComponent<engine::skel::SkeletonGraphic>();
}

mightmaze::CoinCounter* Widgets::CoinCounter(GameObject* parent, const std::string& textName,
                                             Vec2 position) {
    // Across the 330 wide pill the icon spans -168 to -72 and the balance's box -70 to 150, so the
    // two do not overlap.
    GameObject* pill =
        Picture("Coins", parent, "ui_panel_dark", position, Vec2{330.0f, 110.0f})->gameObject();
    Picture("Icon", pill, "ui_coin", Vec2{-120.0f, 0.0f}, Vec2{96.0f, 96.0f});
    engine::Text* balance =
        Label(textName, pill, "0", Vec2{40.0f, 2.0f}, Vec2{220.0f, 100.0f}, 60.0f);
    // The counter sits on the text's own object, so finding textName finds both the text and its
    // counter.
    auto* counter = balance->gameObject()->AddComponent<mightmaze::CoinCounter>();
    counter->SetText(balance);
    return counter;
}

std::vector<KeyUI*> Widgets::KeySlots(GameObject* parent, Vec2 position) {
    GameObject* pill = Picture("m_Keys", parent, "ui_panel_dark", position, kKeyPill)->gameObject();
    // The layout wants the gap between slots, while kKeySpacing runs from centre to centre: 115 -
    // 96 = 19. Three slots and two gaps take 326 of the pill's 380.
    pill->AddComponent<engine::LinearLayout>()->Configure({.spacing = kKeySpacing - kKeySlot.x});
    std::vector<KeyUI*> keys;
    for (int i = 0; i < kKeySlots; ++i) {
        // Slots are named "0", "1", "2" from the left, and the returned list keeps that order.
        engine::Image* slot = Picture(fmt::format("{}", i), pill, "ui_key_empty", {}, kKeySlot);
        auto* key = slot->gameObject()->AddComponent<KeyUI>();
        // The unlocked key has the same size and centre as the empty one and is made as its child,
        // so it covers it when shown.
        key->SetUnlockObject(
            Picture("m_Unlock", slot->gameObject(), "ui_key", Vec2{}, kKeySlot)->gameObject());
        keys.push_back(key);
    }
    return keys;
}

GameObject* Widgets::CoinReward(GameObject* card, std::string textName, std::string amount,
                                float y) {
    // The amount's box is wider than its digits, so it reaches under the coin's right edge.
    GameObject* reward =
        Row("Reward", card, Vec2{25.0f, y}, Vec2{390.0f, 120.0f}, {.spacing = -30.0f});
    // Made first, so it stands left of the amount. The widths less the overlap, 120 + 300 - 30,
    // fill the row's 390 exactly. The victory popup finds this object by the name Coin for its
    // spark burst.
    Picture("Coin", reward, "ui_coin", {}, Vec2{120.0f, 120.0f});
    Label(std::move(textName), reward, std::move(amount), {}, Vec2{300.0f, 120.0f}, 90.0f, kAmber,
          false);
    return reward;
}

GameObject* Widgets::ResultButtons(GameObject* card, float y) {
    // Taken from the card, so the card must already have its size. On a 900 wide card two 390
    // buttons with a gap of 20 take 800.
    const float width = card->GetComponent<engine::RectTransform>()->sizeDelta.x;
    return Row("Buttons", card, Vec2{0.0f, y}, Vec2{width, kResultButton.y},
               {.spacing = kResultButtonGap});
}

// Gives only the common defaults; callers change the returned emitter afterwards, as the victory
// popup does when it shortens the duration to 0.35. With playOnAwake off, nothing bursts as the
// view wakes.
engine::ParticleRenderer* Widgets::GoldBurst(GameObject* object) {
    auto* burst = object->AddComponent<engine::ParticleRenderer>();
    burst->emitter.startColor = kGold;
    burst->emitter.playOnAwake = false;
    burst->emitter.duration = 0.4f;
    return burst;
}

// The part of PopupRoot that does not depend on the popup's type, kept out of the template. It
// hands back the card and the animator through its reference parameters, and PopupRoot passes them
// on to the popup component.
GameObject* Widgets::PopupFrameObjects(const PopupFrame& frame, GameObject* parent,
                                       GameObject*& card, engine::Animator*& animator) {
    GameObject* root = Stretched(frame.name, parent);
    root->AddComponent<engine::CanvasGroup>();
    animator = root->AddComponent<engine::Animator>();
    // Made before the card's place, so that the dim lies under the card.
    Backdrop(root);
    // The card's place on the screen, which the popup moves out of its ad's way; the entrance
    // scales the card itself.
    GameObject* place = Stretched("CardPlace", root);
    // The card must stay a direct child of CardPlace, because PopupRoot takes the card's parent as
    // the rectangle to move.
    card = Image("Card", place, "ui_panel", Vec2{0.0f, frame.cardY}, frame.card)->gameObject();
    animator->SetEntranceBody(card);
    // A long title shrinks to fit its box, which keeps clear of the ribbon's rounded ends.
    const float ribbon = frame.card.x * 0.78f;
    // The ribbon straddles the card's top edge. On the 900 x 1100 victory card it is 702 wide with
    // its centre at 540, so it spans 465 to 615 and rises 65 above the edge at 550. The title's
    // box is 702 - 140 = 562 wide.
    Picture("Ribbon", card, "ui_button_orange", Vec2{0.0f, frame.card.y * 0.5f - 10.0f},
            Vec2{ribbon, 150.0f});
    Label("Title", card, frame.title, Vec2{0.0f, frame.card.y * 0.5f - 6.0f},
          Vec2{ribbon - 2.0f * kRibbonEnd, 140.0f}, 78.0f);
    return root;
}

// Relies on the child name that Widgets::Button gives its label. A button made with an empty
// caption has no such child and yields null, so callers must allow for that.
engine::Text* CaptionOf(const engine::Button& button) {
    engine::Transform* caption = button.gameObject()->transform()->Find("Caption");
    return caption != nullptr ? caption->gameObject()->GetComponent<engine::Text>() : nullptr;
}

}  // namespace mightmaze::views
