// The health bar above a character in a boss fight: a fill from 0 to 1 of the health it started
// with.
#pragma once

#include "characters/BaseBar.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"

namespace mightmaze {

class HealthBar : public BaseBar {
public:
    // Configured on the template: the filled picture, drawn at its full width at fill 1.
    void SetFillImage(engine::SpriteRenderer* fill, float fullWidth);

    void Init(std::int64_t value, bool isShowed) override;
    void UpdateVisual(std::int64_t currentValue) override;
    float FillAmount() const { return m_FillAmount; }

private:
    void SetFill(float amount);

    engine::Ref<engine::SpriteRenderer> m_FillImage;
    float m_FullWidth = 1.0f;
    float m_FillAmount = 1.0f;
    std::int64_t m_Health = 0;
};

}  // namespace mightmaze
