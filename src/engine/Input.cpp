/*
 * Turns the backend's events into per-frame state for the pointer, wheel and keys. Held flags last
 * across frames, while the down and up flags mark changes and are cleared by BeginFrame, which
 * must therefore come before the frame's events.
 */
#include "engine/Input.h"

namespace engine {

float Input::GetAxisRaw(Axis axis) const {
    // A key that went down this frame counts even when it already went up again: a tap shorter
    // than a frame must still steer.
    const auto steers = [this](Key key) { return GetKey(key) || GetKeyDown(key); };
    const bool positive = axis == Axis::Horizontal ? steers(Key::Right) || steers(Key::D)
                                                   : steers(Key::Up) || steers(Key::W);
    const bool negative = axis == Axis::Horizontal ? steers(Key::Left) || steers(Key::A)
                                                   : steers(Key::Down) || steers(Key::S);
    // With Right held and Left tapped, both sides count and the result is 1 - 1 = 0.
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

void Input::BeginFrame() {
    m_PointerDown = false;
    m_PointerUp = false;
    m_WheelDelta = {};
    m_KeyDown.fill(false);
    m_KeyUp.fill(false);
}

void Input::PointerDown(Vec2 position) {
    m_PointerPosition = position;
    // A repeated press while held only moves the position, so one hold gives one down flag.
    if (!m_PointerHeld) {
        m_PointerHeld = true;
        m_PointerDown = true;
    }
}

void Input::PointerMove(Vec2 position) {
    m_PointerPosition = position;
}

void Input::Wheel(Vec2 notches) {
    // Adds up, as several wheel events can arrive in one frame.
    m_WheelDelta = m_WheelDelta + notches;
}

void Input::PointerUp(Vec2 position) {
    m_PointerPosition = position;
    if (m_PointerHeld) {
        m_PointerHeld = false;
        m_PointerUp = true;
    }
}

void Input::KeyDown(Key key) {
    const size_t index = Index(key);
    // Key repeats from the system stop here and don't set the down flag again.
    if (!m_KeyHeld[index]) {
        m_KeyHeld[index] = true;
        m_KeyDown[index] = true;
    }
}

void Input::KeyUp(Key key) {
    const size_t index = Index(key);
    if (m_KeyHeld[index]) {
        m_KeyHeld[index] = false;
        m_KeyUp[index] = true;
    }
}

// Goes through the up flags, so game code sees ordinary releases; the pointer keeps its last
// position.
void Input::ReleaseAll() {
    if (m_PointerHeld) {
        m_PointerHeld = false;
        m_PointerUp = true;
    }
    for (size_t i = 0; i < kKeyCount; ++i) {
        if (m_KeyHeld[i]) {
            m_KeyHeld[i] = false;
            m_KeyUp[i] = true;
        }
    }
}

}  // namespace engine
