#include "characters/HealthBar.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace mightmaze {

void HealthBar::SetFillImage(engine::SpriteRenderer* fill, float fullWidth) {
    m_FillImage = fill;
    m_FullWidth = fullWidth;
}

void HealthBar::Init(std::int64_t value, bool isShowed) {
    m_Health = value;
    SetFill(1.0f);
    Display(isShowed);
}

void HealthBar::UpdateVisual(std::int64_t currentValue) {
    // A bar set up with no health shows empty rather than dividing by zero.
    const float fill =
        m_Health > 0 ? static_cast<float>(currentValue) / static_cast<float>(m_Health) : 0.0f;
    SetFill(std::clamp(fill, 0.0f, 1.0f));
}

void HealthBar::SetFill(float amount) {
    m_FillAmount = amount;
    if (engine::SpriteRenderer* fill = m_FillImage.Get()) {
        fill->size.x = m_FullWidth * amount;
        // Its left end stays where the full bar's is.
        engine::Transform* at = fill->transform();
        engine::Vec3 place = at->localPosition();
        place.x = -m_FullWidth * (1.0f - amount) * 0.5f;
        at->SetLocalPosition(place);
    }
}

}  // namespace mightmaze
