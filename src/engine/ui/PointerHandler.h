// What the event system calls on the UI control that a press landed on (button, stick, scroll
// view). Positions are in canvas units.
#pragma once

#include "engine/Math.h"

namespace engine {

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;

    // False when the control does not take the press now (a disabled stick).
    virtual bool OnPointerDown(Vec2 canvasPoint) = 0;
    virtual void OnDrag(Vec2 canvasPoint) = 0;
    // `over` tells whether the release landed on this same control.
    virtual void OnPointerUp(Vec2 canvasPoint, bool over) = 0;
    // The press moved on to a scroll view above the control.
    virtual void OnPointerCancel() {}
    // A scroll view: presses on the controls inside it become its drag once they move.
    virtual bool isDragContainer() const { return false; }
};

}  // namespace engine
