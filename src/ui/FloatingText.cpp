/*
 * Animates a label from a single age counter: Play resets it, Update advances it, and Pose works
 * out position, scale and alpha from it afresh. Nothing builds up between frames, so a new Play
 * can cut into a running one. The object switches itself off at the end of its life.
 */
#include "ui/FloatingText.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

#include <algorithm>

namespace mightmaze {

namespace {

// The share of its life in which it pops in, and from which it fades out.
constexpr float kPopShare = 0.25f;
constexpr float kFadeFrom = 0.55f;

}  // namespace

void FloatingText::Awake() {
    m_Rect = GetComponent<engine::RectTransform>();
}

void FloatingText::SetText(engine::Text* text) {
    m_Text = text;
    if (text != nullptr) {
        // Kept as the full opacity that Pose fades from, so set the label before it has begun to
        // fade.
        m_Alpha = text->color.a;
    }
}

void FloatingText::Play(engine::Vec2 at, std::string words) {
    if (engine::Text* text = m_Text.Get()) {
        text->text = std::move(words);
    }
    m_From = at;
    m_Age = 0.0f;
    gameObject()->SetActive(true);
    // Posed at once, so the last run's faded end pose isn't left on the label until the next
    // Update.
    Pose();
}

void FloatingText::Update() {
    m_Age += engine().time().deltaTime();
    if (m_Age >= duration) {
        gameObject()->SetActive(false);
        return;
    }
    Pose();
}

void FloatingText::Pose() {
    // A duration of 0 counts as finished, which avoids dividing by it.
    const float t = duration > 0.0f ? std::clamp(m_Age / duration, 0.0f, 1.0f) : 1.0f;
    if (engine::RectTransform* rect = m_Rect.Get()) {
        rect->anchoredPosition =
            m_From + engine::Vec2{0.0f, rise * engine::Evaluate(engine::Ease::OutQuad, t)};
    }
    const float pop = std::min(1.0f, t / kPopShare);
    // Goes from popScale to 1 in the first quarter of the life; OutBack overshoots, so the scale
    // dips slightly below 1 before settling.
    const float scale = popScale + (1.0f - popScale) * engine::Evaluate(engine::Ease::OutBack, pop);
    transform()->SetLocalScale(engine::Vec3{scale, scale, 1.0f});
    if (engine::Text* text = m_Text.Get()) {
        // At t = 0.775, halfway from 0.55 to 1, half the label's own alpha is left.
        const float fade = t <= kFadeFrom ? 1.0f : 1.0f - (t - kFadeFrom) / (1.0f - kFadeFrom);
        text->color.a = m_Alpha * fade;
    }
}

}  // namespace mightmaze
