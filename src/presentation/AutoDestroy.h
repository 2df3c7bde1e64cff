// The lifetime of a pooled effect: each time it is switched on it gives itself back to the pool
// m_Duration seconds later. Every effect template spawned through the pool carries one.
#pragma once

#include "engine/Component.h"

#include <cstdint>

namespace mightmaze {

class AutoDestroy : public engine::Component {
public:
    explicit AutoDestroy(float duration = 1.0f) : m_Duration(duration) {}

    float Duration() const { return m_Duration; }

protected:
    void OnEnable() override;

private:
    float m_Duration;
    // Counts the spawns, so that a return scheduled by an earlier spawn that was ended early
    // does not cut the next spawn short.
    std::uint32_t m_Spawn = 0;
};

}  // namespace mightmaze
