// The game's art, painted by code from a sprite's name through a table of recipes: backgrounds,
// maze boards, room objects, effect textures, UI buttons and icons, and skin and pet portraits
// painted from their figures. An unknown name gets a rounded panel in a colour hashed from the
// name (and a warning), so that a missing recipe shows without stopping the game.
#pragma once

#include "engine/Artwork.h"
#include "engine/skeleton/SkeletonPlayer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace mightmaze::art {

// The posed parts of a skin's figure (by skin name) or a pet's (by its template name), in
// skeleton units (y up); none when the name is not known.
using FigureSource =
    std::function<std::optional<std::vector<engine::skel::PartDraw>>(std::string_view)>;

class ArtBook {
public:
    explicit ArtBook(FigureSource figures = {});

    // The picture for a sprite name. Never fails: unknown names get the fallback panel.
    engine::SpriteArt Make(std::string_view name) const;
    // The book as the window backend takes it.
    engine::SpriteArtSource Source() const;

private:
    FigureSource m_Figures;
};

// The colour an unknown sprite's panel gets: stable for a name, bright enough to read.
uint32_t HashedColour(std::string_view name);

}  // namespace mightmaze::art
