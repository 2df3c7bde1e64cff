/*
 * Derives an endless level's whole request from its number and the palette, then hands it to
 * GenerateLevel. No state is kept, so the same number and palette give the same request.
 */
#include "maze/EndlessLevels.h"

#include <algorithm>

namespace mightmaze::maze {

namespace {

constexpr int kFirstLowest = 25;
constexpr int kTopLowest = 55;
constexpr int kBandWidth = 20;
// Levels per point of difficulty.
constexpr int kLevelsPerPoint = 5;
// Endless seeds are apart from every seed a person would type.
constexpr std::uint64_t kEndlessSeed = 0x454E444C45535321ull;

}  // namespace

Difficulty EndlessDifficulty(std::int32_t number) {
    // Integer division steps the band: levels 1 to 5 start at 25, level 6 at 26, and level 151
    // reaches the cap of 55.
    const int lowest =
        std::min(kTopLowest, kFirstLowest + (std::max(1, number) - 1) / kLevelsPerPoint);
    return {lowest, lowest + kBandWidth};
}

LevelRequest EndlessLevelRequest(std::int32_t number, const LevelPalette& palette) {
    LevelRequest request;
    const auto index = static_cast<size_t>(std::max(1, number) - 1);
    // Needs at least one maze in the palette, since the index is taken modulo their count.
    request.maze = palette.mazes[index % palette.mazes.size()];
    // The unsigned product wraps; its odd factor keeps seeds distinct for different numbers.
    request.seed = kEndlessSeed ^ (static_cast<std::uint64_t>(number) * 0x9E3779B97F4A7C15ull);
    request.difficulty = EndlessDifficulty(number);
    request.level = number;
    return request;
}

engine::Result<GeneratedLevel> MakeEndlessLevel(std::int32_t number, const LevelPalette& palette) {
    return GenerateLevel(EndlessLevelRequest(number, palette), palette);
}

}  // namespace mightmaze::maze
