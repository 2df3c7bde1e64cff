/*
 * Moves the content by changing its anchored position. Pointer drags and wheel notches both become
 * a distance in canvas units and meet in MoveBy, which converts it to the content's parent units
 * and, if clampToBounds is set, passes the result through Clamped. SetContentPosition writes the
 * position directly, without clamping.
 */
#include "engine/ui/ScrollView.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

Vec2 ScrollView::contentPosition() const {
    const RectTransform* rect = content.Get();
    return rect != nullptr ? rect->anchoredPosition : Vec2{};
}

void ScrollView::SetContentPosition(Vec2 anchoredPosition) {
    if (RectTransform* rect = content.Get()) {
        rect->anchoredPosition = anchoredPosition;
    }
}

Rect ScrollView::viewportCanvasRect() const {
    if (const RectTransform* rect = viewport.Get()) {
        return rect->canvasRect();
    }
    return ComputeUIFrame(*gameObject()).ToCanvas();
}

bool ScrollView::OnPointerDown(Vec2 canvasPoint) {
    // Without content the press is still taken, but no drag starts.
    m_Dragging = content.Get() != nullptr;
    m_LastPoint = canvasPoint;
    return true;
}

void ScrollView::OnDrag(Vec2 canvasPoint) {
    RectTransform* rect = content.Get();
    if (!m_Dragging || rect == nullptr) {
        return;
    }
    const Vec2 delta = canvasPoint - m_LastPoint;
    // The point advances even when clamping stops the content, so turning back at an edge moves it
    // at once.
    m_LastPoint = canvasPoint;
    MoveBy(delta);
}

void ScrollView::Scroll(Vec2 notches) {
    if (content.Get() == nullptr) {
        return;
    }
    // In a sideways-only view one notch down (y = -1) gives x = -125 with the default step: the
    // content goes left and shows what lies to the right.
    const Vec2 delta = horizontal && !vertical
                           ? Vec2{(notches.y - notches.x) * wheelStep, 0.0f}
                           : Vec2{-notches.x * wheelStep, -notches.y * wheelStep};
    MoveBy(delta);
}

void ScrollView::MoveBy(Vec2 delta) {
    // The content must be set here; OnDrag and Scroll check it first.
    RectTransform* rect = content.Get();
    // The pointer moves in canvas units; the content's position is in its parent's units.
    const Transform* parent = rect->transform()->parent();
    const UIFrame outer = parent != nullptr ? ComputeUIFrame(*parent->gameObject()) : UIFrame{};
    Vec2 position = rect->anchoredPosition;
    if (horizontal && outer.scale.x != 0.0f) {
        position.x += delta.x / outer.scale.x;
    }
    if (vertical && outer.scale.y != 0.0f) {
        position.y += delta.y / outer.scale.y;
    }
    rect->anchoredPosition = clampToBounds ? Clamped(position) : position;
}

void ScrollView::OnPointerUp(Vec2 /*canvasPoint*/, bool /*over*/) {
    m_Dragging = false;
}

Vec2 ScrollView::Clamped(Vec2 anchoredPosition) const {
    RectTransform* rect = content.Get();
    const Vec2 before = rect->anchoredPosition;
    // The candidate position is written to the content just long enough to measure its canvas
    // rectangle, then the old one is put back, so callers see no change.
    rect->anchoredPosition = anchoredPosition;
    const Rect shown = viewportCanvasRect();
    const Rect moved = rect->canvasRect();
    rect->anchoredPosition = before;
    const Transform* parent = rect->transform()->parent();
    const UIFrame outer = parent != nullptr ? ComputeUIFrame(*parent->gameObject()) : UIFrame{};
    // How far the content must move back, per axis, in canvas units: a content smaller than
    // the viewport stays at its low edge.
    const auto correction = [](float low, float high, float viewLow, float viewHigh) {
        // For a view from 0 to 300, content at 50 to 550 returns -50 and content at -250 to 250
        // returns 50; content at -100 to 400 already covers the view and returns 0.
        if (high - low <= viewHigh - viewLow) {
            return viewLow - low;
        }
        if (low > viewLow) {
            return viewLow - low;
        }
        if (high < viewHigh) {
            return viewHigh - high;
        }
        return 0.0f;
    };
    Vec2 result = anchoredPosition;
    if (horizontal && outer.scale.x != 0.0f) {
        result.x += correction(moved.min.x, moved.max.x, shown.min.x, shown.max.x) / outer.scale.x;
    }
    if (vertical && outer.scale.y != 0.0f) {
        result.y += correction(moved.min.y, moved.max.y, shown.min.y, shown.max.y) / outer.scale.y;
    }
    return result;
}

}  // namespace engine
