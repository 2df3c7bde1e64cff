/*
 * Shows a character's power as shortened text: Init writes the value first and the visibility
 * second, and with no text renderer bound updates are skipped and Text returns an empty string.
 */
#include "characters/PowerBar.h"

#include "core/Utils.h"

namespace mightmaze {

void PowerBar::Init(std::int64_t value, bool isShowed) {
    UpdateVisual(value);
    Display(isShowed);
}

void PowerBar::UpdateVisual(std::int64_t currentValue) {
    if (engine::TextRenderer* text = m_PowerTxt.Get()) {
        text->text = Utils::ModifyBigValue(currentValue);
    }
}

std::string PowerBar::Text() const {
    const engine::TextRenderer* text = m_PowerTxt.Get();
    return text != nullptr ? text->text : std::string{};
}

}  // namespace mightmaze
