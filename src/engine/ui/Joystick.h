// The on-screen joystick: dragged from its base with the pointer, or pushed by the arrow keys and
// WASD, or set by the script driver. Each axis reads -1, 0 or +1 (eight directions), (0, 0) while
// the control is disabled or released. The player reads it every frame to pick the next room.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Joystick : public Component, public IPointerHandler {
public:
    // Offsets within this fraction of the handle range read (0, 0).
    float deadZone = 0.1f;
    // The knob's reach as a fraction of half the base's smaller side.
    float handleRange = 1.0f;
    // The knob's picture, a child of the base; placed at the knob's offset every frame (pushed
    // out in the direction read when the stick is steered by keys or the driver). The knob
    // follows the pointer and stays whole on the base.
    Ref<RectTransform> handle;

    // An offset snapped per axis: an axis reads 0 within 22.5 degrees of the other axis's line,
    // else the sign of its offset. (0, 0) stays (0, 0).
    static Vec2 Snap(Vec2 offset);

    // The pointer's drag while held, else the keys, else the driver's setting; (0, 0) while
    // disabled.
    Vec2 Direction() const;
    // The driver's or a test's reading, held until changed; each axis is snapped by its sign.
    void SetDirection(Vec2 direction);

    void Enable() { m_IsEnabled = true; }
    void Disable() { m_IsEnabled = false; }
    bool isEnabled() const { return m_IsEnabled; }
    // Releases the stick: ends a drag and forgets the set direction.
    void Reset();

    bool isDragging() const { return m_Dragging; }
    // The knob's offset from the base's centre in canvas units: within the handle range less
    // the knob's radius.
    Vec2 handleOffset() const { return m_HandleOffset; }

    bool OnPointerDown(Vec2 canvasPoint) override;
    void OnDrag(Vec2 canvasPoint) override;
    void OnPointerUp(Vec2 canvasPoint, bool over) override;
    void OnPointerCancel() override { Release(); }

protected:
    void OnDisable() override { Release(); }
    void LateUpdate() override;

private:
    void Release();
    // Half the knob's smaller side in canvas units; 0 without a knob.
    float KnobRadius() const;

    Vec2 m_Direction;
    Vec2 m_DragDirection;
    Vec2 m_HandleOffset;
    bool m_Dragging = false;
    bool m_IsEnabled = true;
};

}  // namespace engine
