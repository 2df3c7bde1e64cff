// The root of UI drawing: a canvas scales its reference resolution to the screen, matching the
// screen's width, its height, or a blend, so the layout holds on every phone.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GameObject;

class Canvas : public Component {
public:
    // The screen size the layout was made for, in canvas units.
    Vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 keeps the reference width on screen, 1 the reference height; between blends the two.
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per canvas unit (1 when the screen or the reference has no size).
    float scaleFactor() const;
    // The canvas rectangle in canvas units: the screen divided by the scale factor.
    Vec2 size() const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }
    Vec2 ScreenToCanvas(Vec2 screenPoint) const { return screenPoint * (1.0f / scaleFactor()); }

    // The nearest canvas on `object` or above it; null when the object is not on a canvas.
    static Canvas* Of(const GameObject& object);
};

}  // namespace engine
