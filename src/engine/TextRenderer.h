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
    // The least height of a line on screen, in pixels, before the object's scale: a camera
    // drawn far back (a large maze in a small window) still shows the number readably, and a
    // scale animation still plays in full around it.
    float minimumPixelHeight = 20.0f;
    TextFace face = TextFace::Display;
};

}  // namespace engine
