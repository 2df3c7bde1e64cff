// A level: its number, the maze to build and one slot per room, in the maze's room order.
#pragma once

#include "engine/Templates.h"
#include "maze/SlotData.h"

#include <cstdint>
#include <vector>

namespace mightmaze {

struct MazeData {
    std::int32_t level = 1;
    // Marks a bonus level's file; play follows the saved bonus flag instead and never reads it.
    bool isBonus = false;
    // Its root carries the Maze component.
    engine::TemplateRef mazeTemplate;
    std::vector<SlotData> slots;
};

}  // namespace mightmaze
