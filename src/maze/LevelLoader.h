// Reads a level file (content/LevelDatas/Level_{n}.json and Level_{n}_Bonus.json) into a
// MazeData, resolving its templates by name. A file that is not valid is refused with a message
// naming the file and the fault, never half-loaded.
#pragma once

#include "engine/Result.h"
#include "maze/MazeData.h"

#include <nlohmann/json.hpp>

#include <compare>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
class TemplateRegistry;
}  // namespace engine

namespace mightmaze {

// The content folder of the level files.
inline constexpr std::string_view kLevelFolder = "LevelDatas";

// "LevelDatas/Level_5", or "LevelDatas/Level_5_Bonus" for the bonus level of that number.
std::string LevelAssetPath(std::int32_t level, bool isBonus);

// A level file of a folder, by its name: "Level_5.json" is level 5, "Level_5_Bonus.json" its
// bonus level.
struct LevelFileName {
    std::int32_t level = 1;
    bool isBonus = false;

    auto operator<=>(const LevelFileName&) const = default;
};

// The level files of `folder` in the order they are played (by number, each level before its
// bonus level); files of other names are left out. An error when the folder cannot be read.
engine::Result<std::vector<LevelFileName>> ListLevelFiles(const std::filesystem::path& folder);

// Loads and checks a level: it must parse, name only known slot types and registered templates,
// hold one slot per room of its maze, and its maze must have an entry room; a boss needs a power
// of at least kMinBossPower. The maze and item templates must be registered first
// (RegisterMazeTemplates).
engine::Result<MazeData> LoadMazeData(const engine::Resources& resources,
                                      const engine::TemplateRegistry& templates,
                                      std::string_view assetPath);

// The same checks on a level already parsed; `source` names it in messages. The maze layout and
// the kinds of the room objects are those the templates were registered with: no file is read
// again.
engine::Result<MazeData> MazeDataFromJson(const nlohmann::json& asset,
                                          const engine::TemplateRegistry& templates,
                                          std::string_view source);

}  // namespace mightmaze
