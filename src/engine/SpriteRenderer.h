// Draws a named sprite at its object's position: colour, size in world units, mirroring.
#pragma once

#include "engine/Rendering.h"

#include <string>

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() : Renderer(RendererKind::Sprite) {}

    // Empty: a plain rectangle of the colour.
    std::string sprite;
    Color color;
    Vec2 size{1.0f, 1.0f};
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine
