// Which way a figure turns to face a target, shared by the characters and the pet.
#pragma once

#include "engine/Math.h"

namespace mightmaze {

// The horizontal part of the unit vector toward a target `toTarget` away, or 0 when the target
// stands on one's own spot, where neither side is better.
inline float HorizontalFacing(engine::Vec3 toTarget) {
    constexpr float kSameSpot = 0.00001f;
    const float length = toTarget.Magnitude();
    return length > kSameSpot ? toTarget.x / length : 0.0f;
}

}  // namespace mightmaze
