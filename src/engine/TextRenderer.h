// Draws a line of text in the world at its object's position (power labels above figures).
#pragma once

#include "engine/Rendering.h"

#include <string>

namespace engine {

class TextRenderer : public Renderer {
public:
    TextRenderer() : Renderer(RendererKind::Text) {}

    std::string text;
    Color color;
    // Height of a line in world units.
    float fontSize = 1.0f;
    TextFace face = TextFace::Display;
};

}  // namespace engine
