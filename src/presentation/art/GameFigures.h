// Where the portraits' figures come from: the skin catalogue's entries and the pets on offer,
// each posed in its skeleton's setup pose, from the same skeleton assets the figures in play
// wear.
#pragma once

#include "characters/PetData.h"
#include "core/SkeletonData.h"
#include "engine/skeleton/SkeletonData.h"
#include "presentation/art/ArtBook.h"

#include <memory>
#include <vector>

namespace mightmaze::art {

// Skins are found by their skin name ("skin_noob_blue"), pets by their template's name
// ("Pets/Pet_Cat"). A figure whose asset cannot be loaded is none (with a log line), so its
// picture falls back to a plain panel.
FigureSource GameFigures(const std::vector<SkeletonData>& skins, const std::vector<PetData>& pets,
                         std::shared_ptr<engine::skel::SkeletonDataCache> skeletons);

// The game's art book over the content folder: the catalogue read by the game's own reader and
// the pets given. A catalogue that cannot be read leaves the skins without portraits.
ArtBook GameArtBook(const engine::Resources& resources, const std::vector<PetData>& pets);

}  // namespace mightmaze::art
