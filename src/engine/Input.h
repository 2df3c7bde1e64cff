// What the player did this frame: the primary pointer (touch or left mouse button) and the keys
// the backend can report. The backend feeds it at the start of every frame.
#pragma once

#include "engine/Math.h"

#include <array>
#include <cstdint>

namespace engine {

enum class Key : uint8_t {
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,
    Escape,
    Enter,
    Backspace,
    Count
};

enum class Axis : uint8_t { Horizontal, Vertical };

class Input {
public:
    // The primary pointer went down during this frame.
    bool GetPointerDown() const { return m_PointerDown; }
    // The primary pointer is held at the end of this frame's events.
    bool GetPointer() const { return m_PointerHeld; }
    // The primary pointer was released during this frame.
    bool GetPointerUp() const { return m_PointerUp; }
    // Screen pixels, origin at the bottom left.
    Vec2 pointerPosition() const { return m_PointerPosition; }
    // The mouse wheel's turn this frame, in notches: y up (away from the player), x right.
    Vec2 wheelDelta() const { return m_WheelDelta; }

    bool GetKey(Key key) const { return m_KeyHeld[Index(key)]; }
    bool GetKeyDown(Key key) const { return m_KeyDown[Index(key)]; }
    bool GetKeyUp(Key key) const { return m_KeyUp[Index(key)]; }
    // -1, 0 or +1 from the arrow keys and WASD (left/down negative); opposite keys cancel.
    float GetAxisRaw(Axis axis) const;

    // Called by the backend: BeginFrame forgets last frame's presses and releases, then the
    // frame's events follow in the order they happened.
    void BeginFrame();
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void Wheel(Vec2 notches);
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Releases everything held (the app lost focus or was paused).
    void ReleaseAll();

private:
    static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
    static size_t Index(Key key) { return static_cast<size_t>(key) % kKeyCount; }

    bool m_PointerDown = false;
    bool m_PointerHeld = false;
    bool m_PointerUp = false;
    Vec2 m_PointerPosition{};
    Vec2 m_WheelDelta{};
    std::array<bool, kKeyCount> m_KeyHeld{};
    std::array<bool, kKeyCount> m_KeyDown{};
    std::array<bool, kKeyCount> m_KeyUp{};
};

}  // namespace engine
