// Loads the shipped level files the way the game does, checks that each is sound content and
// that it can be won. Used by the levelcheck program, its tests and its benchmark.
#pragma once

#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Result.h"
#include "maze/RouteSolver.h"
#include "maze/MazeData.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mightmaze::levelcheck {

struct LevelFile {
    std::int32_t level = 1;
    bool isBonus = false;
    // "LevelDatas/Level_5_Bonus".
    std::string assetPath;
};

// The content folder this build ships.
std::filesystem::path ShippedContentDir();

// Every level the game can load, in the order it is played: 1 to 16, each fifth level followed
// by its bonus level (there is none after 16: the game wraps to level 1).
std::vector<LevelFile> ShippedLevelFiles();

// The level files of a folder (Level_1.json, Level_5_Bonus.json, ...), in the order they are
// played; an error when the folder cannot be read or holds none.
engine::Result<std::vector<LevelFile>> FolderLevelFiles(const std::filesystem::path& folder);

// "Level_5_Bonus", as the file is named.
std::string LevelName(const LevelFile& file);

struct LevelReport {
    LevelFile file;
    // Why the file is not sound content (refused by the loader, or against the rules below).
    std::vector<std::string> problems;
    // Set once the file loaded.
    std::optional<maze::LevelVerdict> verdict;

    bool ok() const { return problems.empty() && verdict && verdict->winnable; }
};

// A headless scene with the templates registered as the game scene registers them.
class ContentChecker {
public:
    // An error for content the game refuses to start with: a skin catalogue or clip lists that
    // cannot be used (malformed, an entry twice, a negative price, ...), or effects or
    // characters that cannot be registered.
    // With `levelsDir`, the level files are read from that folder instead of the content's
    // LevelDatas, as `mightmaze --levels DIR` reads them.
    static engine::Result<std::unique_ptr<ContentChecker>> Open(
        const std::filesystem::path& contentDir,
        const std::optional<std::filesystem::path>& levelsDir = std::nullopt);

    // Maze layouts or room objects that could not be registered.
    const std::vector<std::string>& contentFaults() const { return m_ContentFaults; }

    // The templates registered as the game scene registers them.
    const engine::TemplateRegistry& templates() const { return m_Engine->templates(); }

    // The level as the game's loader reads it.
    engine::Result<MazeData> Load(const LevelFile& file) const;

    // Loads, validates and checks one level. Besides the loader's checks (slot count, types,
    // templates, entry room): the file names its own level and kind, the entry room is in the
    // bottom row, enemy and boss slots use enemy templates, a normal level has an enemy (or it
    // would be won by its first item) and a bonus level has none.
    LevelReport Check(const LevelFile& file) const;

private:
    explicit ContentChecker(engine::Resources resources);

    std::unique_ptr<engine::HeadlessBackend> m_Backend;
    std::unique_ptr<engine::Engine> m_Engine;
    engine::Resources m_Resources;
    std::set<std::string> m_EnemyTemplates;
    std::vector<std::string> m_ContentFaults;
};

}  // namespace mightmaze::levelcheck
