// Reads a level file (content/LevelDatas/Level_{n}.json and Level_{n}_Bonus.json) into a
// MazeData, resolving its templates by name. A file that is not valid is refused with a message
// naming the file and the fault, never half-loaded.
#pragma once

#include "engine/Result.h"
#include "maze/MazeData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Resources;
class TemplateRegistry;
}  // namespace engine

namespace mightmaze {

// "LevelDatas/Level_5", or "LevelDatas/Level_5_Bonus" for the bonus level of that number.
std::string LevelAssetPath(std::int32_t level, bool isBonus);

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
