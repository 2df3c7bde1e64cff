// Where the skin and pet portraits come from: the skeletons of the skin catalogue and of the
// pets in the content folder, posed as they stand.
#pragma once

#include "backend/sdl/ArtBook.h"

#include <filesystem>

namespace engine::sdl {

// Reads the catalogue and the pet list on first use; a skin or pet that cannot be loaded has no
// figure (its icon falls back to a plain panel, with a log line).
FigureSource ContentFigures(const std::filesystem::path& contentDir);

}  // namespace engine::sdl
