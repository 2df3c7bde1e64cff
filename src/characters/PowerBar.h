// The power number above a character.
#pragma once

#include "characters/BaseBar.h"
#include "engine/Ref.h"
#include "engine/TextRenderer.h"

#include <string>

namespace mightmaze {

class PowerBar : public BaseBar {
public:
    // Configured on the template: the text drawn in the world.
    void SetText(engine::TextRenderer* text) { m_PowerTxt = text; }

    void Init(std::int64_t value, bool isShowed) override;
    void UpdateVisual(std::int64_t currentValue) override;
    // The number as shown ("1.5K").
    std::string Text() const;

private:
    engine::Ref<engine::TextRenderer> m_PowerTxt;
};

}  // namespace mightmaze
