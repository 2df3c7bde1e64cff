/*
 * Switches a slot's lit object along with its stored flag and finds its centre, a default Vec2
 * without a RectTransform.
 */
#include "ui/KeyUI.h"

namespace mightmaze {

void KeyUI::SetStatus(bool isUnlocked) {
    m_IsUnlocked = isUnlocked;
    if (engine::GameObject* unlock = m_Unlock.Get()) {
        unlock->SetActive(isUnlocked);
    }
}

engine::Vec2 KeyUI::Position() const {
    const auto* rect = GetComponent<engine::RectTransform>();
    return rect != nullptr ? rect->canvasRect().center() : engine::Vec2{};
}

}  // namespace mightmaze
