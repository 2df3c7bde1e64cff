// The shape of a maze as content describes it (content/Mazes/*.json): grid size, where each room
// and its two fight stand points are, the entry room, the start point and the theme pictures.
#pragma once

#include "engine/Math.h"
#include "engine/Result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace mightmaze {

struct RoomLayout {
    engine::Vec2 position;
    // Relative to the room.
    engine::Vec2 point1;
    engine::Vec2 point2;
    bool isFirst = false;
};

struct MazeLayout {
    // Rows and columns are each at most this many (a larger grid is no level anyone plays).
    static constexpr int kMaxSide = 64;

    int rows = 0;
    int cols = 0;
    // Outside the grid, where the player stands when the level loads.
    engine::Vec2 startPoint;
    // One picture per background theme.
    std::vector<std::string> themes;
    // Size of the maze picture in world units.
    engine::Vec2 size{1.0f, 1.0f};
    // Room order: row by row from the bottom, each row from left to right.
    std::vector<RoomLayout> rooms;

    // The index of the first room marked as the entry, or -1.
    int FirstRoomIndex() const;

    // `source` names the asset in error messages.
    static engine::Result<MazeLayout> FromJson(const nlohmann::json& asset,
                                               std::string_view source);

    // A regular grid of square cells centred on x = 0 with the bottom row at y = 0, the start
    // point one cell below the entry room. Stand points sit low-left and high-right in a cell.
    static MazeLayout Grid(int rows, int cols, int firstRoom, float cellSize = 3.2f);
};

}  // namespace mightmaze
