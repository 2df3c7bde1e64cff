// The levels of endless play, made from their number alone: the maze layouts in turn (in name
// order), a seed and a difficulty band that rises slowly with the number. Every player meets the
// same endless level n.
#pragma once

#include "engine/Result.h"
#include "maze/LevelGenerator.h"

#include <cstdint>

namespace mightmaze::maze {

// The band of endless level `number` (from 1): 25-45 at first, a point higher every fifth level,
// up to 55-75.
Difficulty EndlessDifficulty(std::int32_t number);

LevelRequest EndlessLevelRequest(std::int32_t number, const LevelPalette& palette);

// Endless level `number`, proven and rated inside its band; the level data names itself
// `number`.
engine::Result<GeneratedLevel> MakeEndlessLevel(std::int32_t number, const LevelPalette& palette);

}  // namespace mightmaze::maze
