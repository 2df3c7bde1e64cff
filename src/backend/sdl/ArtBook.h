// The game's art, painted by code from a sprite's name: backgrounds, maze boards, room objects,
// effect textures, UI buttons and icons, and skin and pet portraits painted from their
// skeletons. An unknown name gets a rounded panel in a colour hashed from the name.
#pragma once

#include "engine/skeleton/SkeletonPlayer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

struct SpriteArt {
    int width = 0;
    int height = 0;
    // Straight-alpha RGBA, rows top to bottom.
    std::vector<uint8_t> rgba;
    // Pixels kept unstretched at each edge when the sprite is drawn at another aspect (rounded
    // panels and buttons keep their corners); 0 stretches the whole picture.
    int slice = 0;
    // Painted as the unknown-name panel.
    bool fallback = false;
};

// The posed parts of a skin's or a pet's figure, in skeleton units (y up), for its portraits;
// none when the name is not known.
using FigureSource = std::function<std::optional<std::vector<skel::PartDraw>>(std::string_view)>;

class ArtBook {
public:
    explicit ArtBook(FigureSource figures = {}) : m_Figures(std::move(figures)) {}

    // The picture for a sprite name. Never fails: unknown names get the fallback panel.
    SpriteArt Make(std::string_view name) const;

    // White shapes tinted at draw time (particles, plain bars): the skeleton parts' rectangle,
    // ellipse and triangle, in a square of 64 pixels.
    static SpriteArt PaintPartShape(skel::Shape shape);

private:
    FigureSource m_Figures;
};

// The colour an unknown sprite's panel gets: stable for a name, bright enough to read.
uint32_t HashedColour(std::string_view name);

}  // namespace engine::sdl
