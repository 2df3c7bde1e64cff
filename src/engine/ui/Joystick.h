// The on-screen joystick: a direction with each axis snapped to -1, 0 or +1, which reads (0, 0)
// while the control is disabled. The player reads it every frame to pick the next room.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Joystick : public Component {
public:
    // The snapped direction; (0, 0) while disabled or released.
    Vec2 Direction() const;
    // Sets the stick's reading (the input driver, tests). Each axis is snapped by its sign.
    void SetDirection(Vec2 direction);

    void Enable() { m_IsEnabled = true; }
    void Disable() { m_IsEnabled = false; }
    bool isEnabled() const { return m_IsEnabled; }
    // Releases the stick.
    void Reset() { m_Direction = Vec2{}; }

private:
    Vec2 m_Direction;
    bool m_IsEnabled = true;
};

}  // namespace engine
