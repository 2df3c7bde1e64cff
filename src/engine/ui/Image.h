// A UI image: a sprite or a plain colour, optionally filled part way (progress bars, timers).
#pragma once

#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>

namespace engine {

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // Empty: a plain rectangle of the colour.
    std::string sprite;
    // How the fill amount cuts the image: from the left, from the bottom, or clockwise from
    // the top. None draws it whole.
    FillMethod fillMethod = FillMethod::None;

    float fillAmount() const { return m_FillAmount; }
    // Clamped to 0..1; a value that is not a number counts as 0.
    void SetFillAmount(float amount);
    // The part of the canvas rectangle drawn by a horizontal or vertical fill (the whole
    // rectangle for the other methods).
    Rect FilledCanvasRect() const;

private:
    float m_FillAmount = 1.0f;
};

}  // namespace engine
