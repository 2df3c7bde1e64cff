/*
 * Makes an object pop: Play restarts its scale at from and eases it to 1, and LateUpdate calls
 * Settle once the tween has ended, to land on exactly 1.
 */
#include "ui/ScalePunch.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace mightmaze {

void ScalePunch::Play() {
    m_Tween.Kill();
    engine::Transform& transform = *this->transform();
    transform.SetLocalScale(engine::Vec3{from, from, 1.0f});
    m_Playing = true;
    m_Tween = engine()
                  .tweens()
                  .Scale(transform, engine::Vec3{1.0f, 1.0f, 1.0f}, duration)
                  .SetEase(engine::Ease::OutBack);
}

void ScalePunch::LateUpdate() {
    if (m_Playing && !m_Tween.IsActive()) {
        Settle();
    }
}

void ScalePunch::Settle() {
    m_Tween.Kill();
    // With no punch under way the scale is left alone.
    if (m_Playing) {
        transform()->SetLocalScale(engine::Vec3{1.0f, 1.0f, 1.0f});
    }
    m_Playing = false;
}

}  // namespace mightmaze
