// Makes new levels: from a maze layout, a seed and a band of difficulty, a normal level whose
// every room holds an enemy, boss, item, chest, dragon ball or trap, proven winnable by the
// route search and rated inside the band (or a bonus level of chests and dragon balls). The same
// request gives the same level. `levelgen` writes such levels to files; endless play makes one for
// each of its levels.
#pragma once

#include "engine/Result.h"
#include "engine/Templates.h"
#include "maze/LevelRating.h"
#include "maze/MazeData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mightmaze::maze {

// The templates a generated level is made of, found among the registered ones: the maze
// layouts ("Mazes/<name>"), one room object of each kind ("Slots/Item", ...), the enemies
// ("Characters/Enemy_<name>") and the bosses ("Characters/Boss_<name>"), each list by name.
struct LevelPalette {
    std::vector<engine::TemplateRef> mazes;
    engine::TemplateRef item;
    engine::TemplateRef chest;
    engine::TemplateRef dragonBall;
    engine::TemplateRef trap;
    std::vector<engine::TemplateRef> enemies;
    std::vector<engine::TemplateRef> bosses;

    // The maze template of that name ("Maze_5x5" or "Mazes/Maze_5x5"); empty when there is none.
    engine::TemplateRef FindMaze(std::string_view name) const;
};

// An error naming what is missing when the registry lacks a kind the levels need.
engine::Result<LevelPalette> FindPalette(const engine::TemplateRegistry& templates);

struct Difficulty {
    int lowest = 0;
    int highest = 100;
};

// "30-60" or "45": a band within 0 to 100, lowest first.
engine::Result<Difficulty> ParseDifficulty(std::string_view text);

struct LevelRequest {
    engine::TemplateRef maze;
    std::uint64_t seed = 0;
    Difficulty difficulty;
    // The number the level file gives itself.
    std::int32_t level = 1;
    // A bonus level instead: chests and dragon balls in every room (two of them holding a
    // skin), won when every room is claimed. It is proven and rated, but held to no band: it
    // fights nothing, so it rates low.
    bool isBonus = false;
};

struct GeneratedLevel {
    MazeData data;
    LevelRating rating;
    // Levels made and rated until one fell inside the band.
    int attempts = 0;
};

// An error when the layout cannot hold a level (no entry room, more rooms than the search
// takes) or no level inside the band was found in kMaxAttempts tries.
inline constexpr int kMaxAttempts = 400;
engine::Result<GeneratedLevel> GenerateLevel(const LevelRequest& request,
                                             const LevelPalette& palette);

// The level as a level file holds it, in the shipped files' layout: a slot a line.
std::string LevelFileText(const MazeData& data);

}  // namespace mightmaze::maze
