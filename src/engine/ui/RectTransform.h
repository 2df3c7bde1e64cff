// Where a UI element sits on its canvas: anchors in the parent's rectangle, a pivot, an anchored
// position and a size. The object's transform scale still applies, to the element and below it.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class GameObject;

struct Rect {
    Vec2 min;
    Vec2 max;

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

class RectTransform : public Component {
public:
    // Fractions of the parent's rectangle; both at the centre by default.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle that the anchored position places (0.5, 0.5: its centre).
    Vec2 pivot{0.5f, 0.5f};
    // From the anchors' reference point to the pivot, in the parent's units.
    Vec2 anchoredPosition{};
    // The size beyond the anchors' span (for centre anchors: the size itself).
    Vec2 sizeDelta{100.0f, 100.0f};

    // Fills the parent's rectangle, as a screen's root view does.
    void Stretch();
    // Sets the size and tells the layouts it changes: the row or column this element lies in
    // places its children again, and so does one on this element. (A write to sizeDelta is
    // seen at the layout's next arrangement.)
    void SetSize(Vec2 size);

    // The rectangle in canvas units (origin at the canvas's bottom left), scales applied.
    Rect canvasRect() const;
    // The pivot in canvas units.
    Vec2 position() const;
    // Moves the element so that its pivot lands on `canvasPoint` (changes the anchored position).
    void SetPosition(Vec2 canvasPoint);
    // A canvas point in this element's own units, measured from its pivot.
    Vec2 InverseTransformPoint(Vec2 canvasPoint) const;

protected:
    // An element switched on or off (made, shown, hidden, destroyed) changes the row or column
    // it lies in.
    void OnEnable() override;
    void OnDisable() override;

private:
    void TellParentLayout() const;
};

// How an object's own units map to the canvas: canvas = origin + scale * local. `local` is the
// object's rectangle in its own units. Objects without a RectTransform fill their parent.
struct UIFrame {
    Vec2 origin{};
    Vec2 scale{1.0f, 1.0f};
    Rect local{};
    const Canvas* canvas = nullptr;

    Rect ToCanvas() const;
};

UIFrame ComputeUIFrame(const GameObject& object);

}  // namespace engine
