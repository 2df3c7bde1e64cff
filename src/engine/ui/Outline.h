// An outline drawn around the graphics of its object while the component is enabled (the
// selected skin icon).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rendering.h"

namespace engine {

class Outline : public Component {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    // Offset of the outline in canvas units.
    Vec2 effectDistance{1.0f, -1.0f};
};

}  // namespace engine
