/*
 * Produces the plain description of a maze, either read from JSON by FromJson or computed by Grid.
 * Both list the rooms row by row from the bottom, the order in which levels assign their slots.
 * FromJson gathers faults in a reader and checks it before using the values; Grid does no checks
 * of its own.
 */
#include "maze/MazeLayout.h"

#include "engine/JsonReader.h"

#include <fmt/format.h>

namespace mightmaze {

int MazeLayout::FirstRoomIndex() const {
    for (size_t i = 0; i < rooms.size(); ++i) {
        if (rooms[i].isFirst) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

engine::Result<MazeLayout> MazeLayout::FromJson(const nlohmann::json& asset,
                                               std::string_view source) {
    MazeLayout layout;
    engine::JsonReader fields(asset, fmt::format("maze layout \"{}\"", source));
    fields.Required("rows");
    fields.Required("cols");
    layout.rows = static_cast<int>(fields.Int("rows", 0, 1, kMaxSide));
    layout.cols = static_cast<int>(fields.Int("cols", 0, 1, kMaxSide));
    if (fields.Required("startPoint") != nullptr) {
        layout.startPoint = fields.Vector("startPoint", layout.startPoint);
    }
    layout.size = fields.Vector("size", layout.size);
    layout.themes = fields.Names("themes");
    // Tested only while no earlier field has failed, since an empty list means little in a
    // document already refused.
    if (fields.ok() && layout.themes.empty()) {
        fields.Fail("themes", "must list the theme pictures");
    }
    const nlohmann::json* rooms = fields.List("rooms", true);
    // The room list is dereferenced below, so the reader's state has to be checked first.
    if (!fields.ok()) {
        return engine::Error{fields.error()};
    }
    // The product is taken in size_t; with sides of at most 64 it does not exceed 4096.
    const size_t expected = static_cast<size_t>(layout.rows) * static_cast<size_t>(layout.cols);
    if (rooms->size() != expected) {
        fields.FailEntry(fmt::format("has {} rooms for {} rows by {} columns (expected {})",
                                     rooms->size(), layout.rows, layout.cols, expected));
        return engine::Error{fields.error()};
    }
    for (size_t i = 0; i < rooms->size(); ++i) {
        // Each room gets its own reader whose label extends the layout's, so a fault names the
        // maze and the room index.
        engine::JsonReader entry((*rooms)[i], fmt::format("{}: room {}", fields.where(), i));
        RoomLayout room;
        entry.Required("position");
        entry.Required("point1");
        entry.Required("point2");
        room.position = entry.Vector("position", room.position);
        room.point1 = entry.Vector("point1", room.point1);
        room.point2 = entry.Vector("point2", room.point2);
        room.isFirst = entry.Bool("isFirst", false);
        if (!entry.ok()) {
            return engine::Error{entry.error()};
        }
        layout.rooms.push_back(room);
    }
    return layout;
}

MazeLayout MazeLayout::Grid(int rows, int cols, int firstRoom, float cellSize) {
    MazeLayout layout;
    layout.rows = rows;
    layout.cols = cols;
    layout.themes = {"maze_theme_0", "maze_theme_1", "maze_theme_2"};
    layout.size = {cellSize * static_cast<float>(cols), cellSize * static_cast<float>(rows)};
    // Half the distance between the outer columns, to the left of zero. For 3 columns of 3.2 it is
    // -3.2, so the columns stand at -3.2, 0 and 3.2; the rows start at 0 and go up to 6.4.
    const float left = -cellSize * static_cast<float>(cols - 1) / 2.0f;
    for (int i = 0; i < rows * cols; ++i) {
        RoomLayout room;
        room.position = {left + cellSize * static_cast<float>(i % cols),
                         cellSize * static_cast<float>(i / cols)};
        room.point1 = {-cellSize * 0.25f, -cellSize * 0.15f};
        room.point2 = {cellSize * 0.25f, cellSize * 0.15f};
        room.isFirst = i == firstRoom;
        layout.rooms.push_back(room);
    }
    // An index outside the grid marks no room as the entry and must not be used to look one up;
    // the start point then goes to x = 0.
    const bool hasFirst = firstRoom >= 0 && firstRoom < rows * cols;
    const float startX = hasFirst ? layout.rooms[static_cast<size_t>(firstRoom)].position.x : 0.0f;
    layout.startPoint = {startX, -cellSize};
    return layout;
}

}  // namespace mightmaze
