/*
 * Turns a pointer drag, the keys or a set direction into one eight-way reading and moves the knob
 * to match. A press starts the drag and feeds its own point through the drag step, which stores
 * the direction and the knob's offset together; LateUpdate then places the knob from that offset,
 * or from the direction read when nothing is dragged. Letting go, cancelling and switching off
 * clear the drag but keep the set direction.
 */
#include "engine/ui/Joystick.h"

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// tan(22.5 degrees): an offset within 22.5 degrees of an axis line has its other component at
// most this fraction of the first.
constexpr float kSectorSlope = 0.41421356f;

float Sign(float value) {
    if (value > 0.0f) {
        return 1.0f;
    }
    return value < 0.0f ? -1.0f : 0.0f;
}

}  // namespace

Vec2 Joystick::Snap(Vec2 offset) {
    const float ax = std::fabs(offset.x);
    const float ay = std::fabs(offset.y);
    // Without this, a NaN on one axis would still let the other axis read its sign.
    if (std::isnan(ax) || std::isnan(ay)) {
        return {};
    }
    // (10, 3) gives (1, 0), as 3 is under 10 * 0.414 = 4.14; (10, 5) gives (1, 1).
    return {ax <= ay * kSectorSlope ? 0.0f : Sign(offset.x),
            ay <= ax * kSectorSlope ? 0.0f : Sign(offset.y)};
}

Vec2 Joystick::Direction() const {
    if (!m_IsEnabled) {
        return {};
    }
    // A held drag wins even while it reads (0, 0) in the dead zone, so keys do not show through
    // it.
    if (m_Dragging) {
        return m_DragDirection;
    }
    const Input& input = engine().input();
    const Vec2 keys{input.GetAxisRaw(Axis::Horizontal), input.GetAxisRaw(Axis::Vertical)};
    if (keys.x != 0.0f || keys.y != 0.0f) {
        return keys;
    }
    return m_Direction;
}

void Joystick::SetDirection(Vec2 direction) {
    // By sign alone, without the sectors of Snap: (0.9, 0.1) becomes (1, 1).
    m_Direction = Vec2{std::isnan(direction.x) ? 0.0f : Sign(direction.x),
                       std::isnan(direction.y) ? 0.0f : Sign(direction.y)};
}

void Joystick::Reset() {
    m_Direction = Vec2{};
    Release();
}

bool Joystick::OnPointerDown(Vec2 canvasPoint) {
    if (!m_IsEnabled) {
        return false;
    }
    // Set before OnDrag, which ignores points while no drag is on.
    m_Dragging = true;
    OnDrag(canvasPoint);
    return true;
}

void Joystick::OnDrag(Vec2 canvasPoint) {
    if (!m_Dragging) {
        return;
    }
    const Rect base = ComputeUIFrame(*gameObject()).ToCanvas();
    const Vec2 offset = canvasPoint - base.center();
    const float range = std::min(base.size().x, base.size().y) * 0.5f * handleRange;
    const float distance = offset.Magnitude();
    // The knob's centre goes no further than keeps the whole knob on the base.
    const float reach = std::max(range - KnobRadius(), 0.0f);
    // With a range of 100 and a knob radius of 40 the reach is 60: a pointer 150 away leaves the
    // knob 60 out, in the same direction.
    m_HandleOffset = distance > reach && distance > 0.0f ? offset * (reach / distance) : offset;
    // Measured from the pointer's own distance and the full range, not the knob's shortened reach,
    // so a large knob does not change the reading.
    const bool inDeadZone = range <= 0.0f || distance <= range * deadZone;
    m_DragDirection = inDeadZone ? Vec2{} : Snap(offset);
}

void Joystick::OnPointerUp(Vec2 /*canvasPoint*/, bool /*over*/) {
    Release();
}

void Joystick::LateUpdate() {
    RectTransform* knob = handle.Get();
    if (knob == nullptr) {
        return;
    }
    if (m_Dragging) {
        knob->anchoredPosition = m_HandleOffset;
        return;
    }
    const Vec2 direction = Direction();
    const float length = direction.Magnitude();
    // At rest (most frames) the knob sits in the middle, and the base need not be measured.
    if (length <= 0.0f) {
        knob->anchoredPosition = Vec2{};
        return;
    }
    const Rect base = ComputeUIFrame(*gameObject()).ToCanvas();
    const float range = std::min(base.size().x, base.size().y) * 0.5f * handleRange;
    // Dividing by the length puts diagonals as far out as straight pushes: at range 100, (1, 1)
    // places the knob at about (42.4, 42.4), which is 60 from the centre.
    knob->anchoredPosition = direction * (range * 0.6f / length);
}

float Joystick::KnobRadius() const {
    const RectTransform* knob = handle.Get();
    if (knob == nullptr) {
        return 0.0f;
    }
    const Vec2 size = knob->canvasRect().size();
    return std::min(size.x, size.y) * 0.5f;
}

void Joystick::Release() {
    m_Dragging = false;
    m_DragDirection = {};
    m_HandleOffset = {};
}

}  // namespace engine
