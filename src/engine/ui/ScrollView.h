// A scroll view: a viewport that clips a content rectangle, moved by dragging (horizontally by
// default) or by setting its position (snapping to an item).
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

    // The content's anchored position.
    Vec2 contentPosition() const;
    void SetContentPosition(Vec2 anchoredPosition);
    Rect viewportCanvasRect() const;
    bool isDragging() const { return m_Dragging; }

    bool OnPointerDown(Vec2 canvasPoint) override;
    void OnDrag(Vec2 canvasPoint) override;
    void OnPointerUp(Vec2 canvasPoint, bool over) override;
    bool isDragContainer() const override { return true; }

protected:
    void OnDisable() override { m_Dragging = false; }

private:
    // The content moved so that its rectangle still covers the viewport on the scrolled axes.
    Vec2 Clamped(Vec2 anchoredPosition) const;

    Vec2 m_LastPoint{};
    bool m_Dragging = false;
};

}  // namespace engine
