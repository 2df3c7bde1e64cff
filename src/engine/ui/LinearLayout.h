// A row or a column: places the active children of its rectangle one after another, with
// spacing between them and padding inside its edges, aligned along and across the line. It
// arranges when it is switched on and whenever a child is added, switched on or off or resized
// (RectTransform::SetSize), and never in a frame where nothing changed.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>

namespace engine {

class RectTransform;

class LinearLayout : public Component {
public:
    // A row runs from left to right, a column from top to bottom.
    enum class Axis : std::uint8_t { Row, Column };
    // Along the line: where the run of children sits when it is shorter than the rectangle, or
    // Stretch: the children share the length between them. Across: where each child sits, or
    // Stretch: each fills the width (a column) or the height (a row). Start is the left of a row
    // and the top of a column; across, the top of a row and the left of a column.
    enum class Align : std::uint8_t { Start, Center, End, Stretch };
    struct Padding {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };
    struct Settings {
        Axis axis = Axis::Row;
        float spacing = 0.0f;
        Padding padding{};
        Align along = Align::Center;
        Align across = Align::Center;
    };

    // Takes new settings and arranges at once.
    void Configure(const Settings& settings);
    const Settings& settings() const { return m_Settings; }

    // Places the children now: each child's anchors go to this rectangle's centre, and its
    // anchored position (and, where a Stretch asks it, its size) is set. A child that is
    // switched off, or about to be destroyed, takes no room. Children that are layouts
    // themselves arrange again when their size changes.
    void Arrange();

protected:
    void OnEnable() override;

private:
    Settings m_Settings{};
    // Set while arranging, so that the children's size changes do not call back in.
    bool m_Arranging = false;
};

}  // namespace engine
