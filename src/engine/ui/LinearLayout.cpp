/*
 * Places children in a row or column in two passes: the first gathers those that take room and
 * adds up their run, the second walks a cursor along the line and writes each child's anchors,
 * size and position. Row and column share the same arithmetic, in lengths along and across the
 * line, turned back into x and y at the end. A child layout whose size changed is arranged in
 * turn, so a resize travels down the tree.
 */
#include "engine/ui/LinearLayout.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

namespace {

// Where a box of `size` starts inside a span of `room` (measured from the span's start).
float Offset(LinearLayout::Align align, float room, float size) {
    // A box larger than its room gets a negative offset: 120 in 100 starts at -10 for Center,
    // spilling evenly, and at -20 for End.
    switch (align) {
        case LinearLayout::Align::Center:
            return (room - size) * 0.5f;
        case LinearLayout::Align::End:
            return room - size;
        case LinearLayout::Align::Start:
        case LinearLayout::Align::Stretch:
            break;
    }
    return 0.0f;
}

}  // namespace

void LinearLayout::Configure(const Settings& settings) {
    m_Settings = settings;
    // While switched off the settings are just kept; OnEnable arranges with them later.
    if (isActiveAndEnabled()) {
        Arrange();
    }
}

void LinearLayout::OnEnable() {
    Arrange();
}

void LinearLayout::Arrange() {
    // The flag belongs to this layout alone, so a nested layout can still arrange during the loop
    // below.
    if (m_Arranging) {
        return;
    }
    m_Arranging = true;
    std::vector<RectTransform*> items;
    Transform* own = transform();
    for (size_t i = 0; i < own->childCount(); ++i) {
        GameObject* child = own->GetChild(i)->gameObject();
        if (!child->activeSelf() || child->isDestroyRequested()) {
            continue;
        }
        if (auto* rect = child->GetComponent<RectTransform>()) {
            items.push_back(rect);
        }
    }

    const bool row = m_Settings.axis == Axis::Row;
    const Padding& pad = m_Settings.padding;
    const Vec2 size = ComputeUIFrame(*gameObject()).local.size();
    // Lengths along the line and across it, inside the padding, and the padding at the start of
    // each (left and top: a row reads from the left, a column from the top).
    const float length = row ? size.x - pad.left - pad.right : size.y - pad.top - pad.bottom;
    const float breadth = row ? size.y - pad.top - pad.bottom : size.x - pad.left - pad.right;
    const float lengthStart = row ? pad.left : pad.top;
    const float breadthStart = row ? pad.top : pad.left;
    // The empty test also keeps the unsigned size() - 1 from wrapping round.
    const float gaps =
        items.empty() ? 0.0f : m_Settings.spacing * static_cast<float>(items.size() - 1);

    const bool share = m_Settings.along == Align::Stretch && !items.empty();
    // Three children in a length of 300 with spacing 15: (300 - 30) / 3 = 90 each.
    const float shared = share ? (length - gaps) / static_cast<float>(items.size()) : 0.0f;
    float run = gaps;
    for (const RectTransform* item : items) {
        run += share ? shared : (row ? item->sizeDelta.x : item->sizeDelta.y);
    }

    float at = lengthStart + Offset(m_Settings.along, length, run);
    for (RectTransform* item : items) {
        Vec2 itemSize = item->sizeDelta;
        // References into itemSize, so the stretches below write the right component for either
        // axis.
        float& along = row ? itemSize.x : itemSize.y;
        float& across = row ? itemSize.y : itemSize.x;
        if (share) {
            along = shared;
        }
        if (m_Settings.across == Align::Stretch) {
            across = breadth;
        }
        // The child's centre, from this rectangle's top left, along and across.
        const float centreAlong = at + along * 0.5f;
        const float centreAcross =
            breadthStart + Offset(m_Settings.across, breadth, across) + across * 0.5f;
        at += along + m_Settings.spacing;

        // From the top left with y down to the rectangle's centre with y up: in 300 by 100, a row
        // child centred at 45 along and 50 across lands at (-105, 0).
        const Vec2 centre = row ? Vec2{centreAlong - size.x * 0.5f, size.y * 0.5f - centreAcross}
                                : Vec2{centreAcross - size.x * 0.5f, size.y * 0.5f - centreAlong};
        // Compared before sizeDelta is overwritten below; afterwards the two would match.
        const bool resized = itemSize.x != item->sizeDelta.x || itemSize.y != item->sizeDelta.y;
        item->anchorMin = item->anchorMax = Vec2{0.5f, 0.5f};
        item->sizeDelta = itemSize;
        // The position is that of the pivot, not the centre: a child 90 wide with pivot x 0 moves
        // from -105 to -150, its left edge.
        item->anchoredPosition =
            centre + Vec2{(item->pivot.x - 0.5f) * itemSize.x, (item->pivot.y - 0.5f) * itemSize.y};
        // Comes after the new size is written, since the nested layout measures its own rectangle.
        if (auto* nested = item->GetComponent<LinearLayout>();
            resized && nested != nullptr && nested->isActiveAndEnabled()) {
            nested->Arrange();
        }
    }
    m_Arranging = false;
}

}  // namespace engine
