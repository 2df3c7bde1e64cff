// The templates of the maze and of the item-like room objects, built from content: each maze
// layout content/Mazes/<name>.json becomes the template "Mazes/<name>", each room object
// content/Slots/<name>.json the template "Slots/<name>". Level files name them so. Each file is
// read once, here; the template keeps what was read (TemplateRef::definition).
#pragma once

#include "engine/Result.h"
#include "engine/Templates.h"
#include "maze/ItemDefinition.h"
#include "maze/MazeLayout.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class Resources;
}  // namespace engine

namespace mightmaze {

inline constexpr std::string_view kMazeFolder = "Mazes";
inline constexpr std::string_view kSlotFolder = "Slots";

// Registers every maze layout and room object found in the content folder. A file that does not
// parse or describe a valid layout or object is skipped; the faults come back (and are logged),
// empty when all went well.
std::vector<engine::Error> RegisterMazeTemplates(engine::Engine& engine,
                                                 const engine::Resources& resources);

// One maze template from a layout: the maze root with its picture, the start point and the rooms
// with their stand points, linked.
engine::TemplateRef RegisterMazeTemplate(engine::TemplateRegistry& templates, std::string name,
                                         MazeLayout layout);

// One room object template. Effect templates are looked up by name each time it is built, so
// they may be registered after it.
engine::TemplateRef RegisterItemTemplate(engine::TemplateRegistry& templates, std::string name,
                                         ItemDefinition definition);

}  // namespace mightmaze
