/*
 * Puts a message up and counts it down by a single piece of state, the time left, which Show sets
 * and Update runs down until it hides the content.
 */
#include "ui/ToastView.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace mightmaze {

void ToastView::BindParts(engine::PartBinder& parts) {
    parts.Bind(m_Content, "_content");
    parts.Bind(m_Text, "_content/Text");
}

void ToastView::Show(const std::string& message, float seconds) {
    if (engine::Text* text = m_Text.Get()) {
        text->text = message;
    }
    if (engine::GameObject* content = m_Content.Get()) {
        content->SetActive(true);
    }
    // Replaces the time left instead of adding to it: a 2-second toast shown with 0.5 left stays
    // for 2 seconds, not 2.5.
    m_Remaining = seconds;
}

std::string ToastView::message() const {
    // The label keeps its last text after the content is hidden, so the time left decides whether
    // there is a message.
    const engine::Text* text = m_Text.Get();
    return isShowing() && text != nullptr ? text->text : std::string();
}

void ToastView::Update() {
    if (m_Remaining <= 0.0f) {
        return;
    }
    // Real time: a toast also goes away while the game is paused under an ad.
    m_Remaining -= engine().time().unscaledDeltaTime();
    if (m_Remaining <= 0.0f) {
        m_Remaining = 0.0f;
        if (engine::GameObject* content = m_Content.Get()) {
            content->SetActive(false);
        }
    }
}

}  // namespace mightmaze
