// The lifetime of a pooled effect: each time it is switched on it gives itself back to the pool
// m_Duration seconds later. Every effect template spawned through the pool carries one.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace mightmaze {

// The wait is a routine of the effect itself rather than a delayed call on the shared tween
// timer: the HUD's retry cancels every delayed call of the game, and an effect whose return had
// been cancelled would stay on screen for good. A routine also ends when the effect is switched
// off early, so a return left over from an earlier spawn never cuts the next one short.
class AutoDestroy : public engine::Component {
public:
    explicit AutoDestroy(float duration = 1.0f) : m_Duration(duration) {}

    float Duration() const { return m_Duration; }

protected:
    void OnEnable() override;

private:
    engine::Routine ReturnToPool();

    float m_Duration;
};

}  // namespace mightmaze
