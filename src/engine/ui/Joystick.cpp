#include "engine/ui/Joystick.h"

namespace engine {

namespace {

float Snap(float axis) {
    if (axis > 0.0f) {
        return 1.0f;
    }
    return axis < 0.0f ? -1.0f : 0.0f;
}

}  // namespace

Vec2 Joystick::Direction() const {
    return m_IsEnabled ? m_Direction : Vec2{};
}

void Joystick::SetDirection(Vec2 direction) {
    m_Direction = Vec2{Snap(direction.x), Snap(direction.y)};
}

}  // namespace engine
