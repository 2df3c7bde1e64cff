// A UI text: a string drawn inside the element's rectangle with a size, colour and alignment.
#pragma once

#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>

namespace engine {

enum class TextAlignment : uint8_t { Left, Center, Right };

class Text : public Graphic {
public:
    // A label takes no hits, so that it never covers a button beside it.
    Text() { raycastTarget = false; }

    std::string text;
    // Line height in canvas units.
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::Center;
    TextFace face = TextFace::Display;
};

}  // namespace engine
