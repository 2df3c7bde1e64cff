// A scroll view: a viewport that clips a content rectangle, moved by dragging (horizontally by
// default), by the mouse wheel over it, or by setting its position (snapping to an item).
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollView : public Component, public IPointerHandler {
public:
    // The visible window; when not set, the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = false;
    // Keeps the content covering the viewport while dragging (no overscroll).
    bool clampToBounds = true;
    // Canvas units the content moves per notch of the mouse wheel.
    float wheelStep = 125.0f;

    // The content's anchored position.
    Vec2 contentPosition() const;
    void SetContentPosition(Vec2 anchoredPosition);
    // The content's anchored position moved so that its rectangle still covers the viewport on
    // the scrolled axes (as close to `anchoredPosition` as that allows).
    Vec2 Clamped(Vec2 anchoredPosition) const;
    Rect viewportCanvasRect() const;
    bool isDragging() const { return m_Dragging; }
    // The wheel turned over the view: turning it down (towards the player) shows what lies
    // further on, below or, in a view that only scrolls sideways, to the right.
    void Scroll(Vec2 notches);

    bool OnPointerDown(Vec2 canvasPoint) override;
    void OnDrag(Vec2 canvasPoint) override;
    void OnPointerUp(Vec2 canvasPoint, bool over) override;
    bool isDragContainer() const override { return true; }

protected:
    void OnDisable() override { m_Dragging = false; }

private:
    // Moves the content by a distance in canvas units, on the scrolled axes.
    void MoveBy(Vec2 canvasDelta);

    Vec2 m_LastPoint{};
    bool m_Dragging = false;
};

}  // namespace engine
