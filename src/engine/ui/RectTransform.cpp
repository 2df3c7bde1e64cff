/*
 * Places UI elements by walking up the parent chain. ComputeUIFrame recurses to the nearest
 * Canvas, then builds each level's origin, scale and local rectangle from its parent's on the way
 * back. The position queries and SetPosition recompute that frame on each call, so they see
 * changed anchors or scales at once. Size changes and enabling or disabling also make an active
 * LinearLayout on the parent arrange again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LinearLayout.h"

#include <algorithm>

namespace engine {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

// A negative scale swaps the corners, so they are sorted again: origin 100, scale -2 and local -50
// to 30 give 200 and 40, returned as 40 to 200.
Rect UIFrame::ToCanvas() const {
    const Vec2 a = origin + Mul(scale, local.min);
    const Vec2 b = origin + Mul(scale, local.max);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

UIFrame ComputeUIFrame(const GameObject& object) {
    // A canvas ends the recursion with origin 0 and scale 1; its own transform scale is not
    // applied.
    if (const auto* canvas = object.GetComponent<Canvas>()) {
        UIFrame frame;
        frame.local = {{0.0f, 0.0f}, canvas->size()};
        frame.canvas = canvas;
        return frame;
    }
    const Transform* parent = object.transform()->parent();
    if (parent == nullptr) {
        // No canvas was found up to the root: the frame keeps a null canvas and an empty
        // rectangle.
        return UIFrame{};
    }
    const UIFrame outer = ComputeUIFrame(*parent->gameObject());
    const Vec3 ownScale = object.transform()->localScale();
    UIFrame frame;
    frame.canvas = outer.canvas;
    frame.scale = Mul(outer.scale, ownScale.xy());
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) {
        frame.origin = outer.origin;
        frame.local = outer.local;
        return frame;
    }
    const Vec2 span = outer.local.size();
    const Vec2 anchorLow = outer.local.min + Mul(span, rect->anchorMin);
    const Vec2 anchorHigh = outer.local.min + Mul(span, rect->anchorMax);
    // With a parent 800 wide, anchors 0 and 1 and a sizeDelta of -20 give 780; equal anchors span
    // nothing, which leaves sizeDelta alone.
    const Vec2 size = (anchorHigh - anchorLow) + rect->sizeDelta;
    const Vec2 pivotAt = Lerp(anchorLow, anchorHigh, rect->pivot) + rect->anchoredPosition;
    // The parent's scale places the pivot, as anchoredPosition is in the parent's units; the
    // element's own scale only affects what is measured from the pivot.
    frame.origin = outer.origin + Mul(outer.scale, pivotAt);
    // Local coordinates have the pivot at zero: width 200 with pivot 0.25 runs from -50 to 150.
    frame.local = {Mul(size, rect->pivot) * -1.0f, Mul(size, Vec2{1.0f, 1.0f} - rect->pivot)};
    return frame;
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::SetSize(Vec2 size) {
    sizeDelta = size;
    TellParentLayout();
    if (auto* own = GetComponent<LinearLayout>(); own != nullptr && own->isActiveAndEnabled()) {
        own->Arrange();
    }
}

void RectTransform::OnEnable() {
    TellParentLayout();
}

void RectTransform::OnDisable() {
    TellParentLayout();
}

void RectTransform::TellParentLayout() const {
    const Transform* parent = transform()->parent();
    // A parent switched off takes its children with it: its layout arranges when it is back.
    if (parent == nullptr || !parent->gameObject()->activeInHierarchy()) {
        return;
    }
    if (auto* layout = parent->gameObject()->GetComponent<LinearLayout>();
        layout != nullptr && layout->isActiveAndEnabled()) {
        layout->Arrange();
    }
}

Rect RectTransform::canvasRect() const {
    return ComputeUIFrame(*gameObject()).ToCanvas();
}

Vec2 RectTransform::position() const {
    return ComputeUIFrame(*gameObject()).origin;
}

void RectTransform::SetPosition(Vec2 canvasPoint) {
    const Transform* parent = transform()->parent();
    if (parent == nullptr) {
        return;
    }
    const UIFrame outer = ComputeUIFrame(*parent->gameObject());
    const Vec2 delta = canvasPoint - position();
    // Canvas distance becomes parent units: 30 canvas units under a parent scale of 1.5 add 20. An
    // axis scaled to zero stays where it is, which avoids a division by zero.
    anchoredPosition += Vec2{outer.scale.x != 0.0f ? delta.x / outer.scale.x : 0.0f,
                             outer.scale.y != 0.0f ? delta.y / outer.scale.y : 0.0f};
}

Vec2 RectTransform::InverseTransformPoint(Vec2 canvasPoint) const {
    const UIFrame frame = ComputeUIFrame(*gameObject());
    const Vec2 offset = canvasPoint - frame.origin;
    // Divides by the element's full scale, its own included, unlike SetPosition; a zero-scaled
    // axis yields 0.
    return {frame.scale.x != 0.0f ? offset.x / frame.scale.x : 0.0f,
            frame.scale.y != 0.0f ? offset.y / frame.scale.y : 0.0f};
}

}  // namespace engine
