#include "maze/MazeLayout.h"

#include <fmt/format.h>

namespace mightmaze {

namespace {

using nlohmann::json;

// A readable error about one field of the layout.
engine::Error Fault(std::string_view source, std::string_view what) {
    return engine::Error{fmt::format("maze layout \"{}\": {}", source, what)};
}

bool ReadVec2(const json& value, engine::Vec2& out) {
    if (!value.is_object() || !value.contains("x") || !value.contains("y") ||
        !value["x"].is_number() || !value["y"].is_number()) {
        return false;
    }
    out = {value["x"].get<float>(), value["y"].get<float>()};
    return true;
}

bool ReadInt(const json& asset, const char* key, int& out) {
    auto it = asset.find(key);
    if (it == asset.end() || !it->is_number_integer()) {
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace

int MazeLayout::FirstRoomIndex() const {
    for (size_t i = 0; i < rooms.size(); ++i) {
        if (rooms[i].isFirst) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

engine::Result<MazeLayout> MazeLayout::FromJson(const json& asset, std::string_view source) {
    if (!asset.is_object()) {
        return Fault(source, "is not a JSON object");
    }
    MazeLayout layout;
    if (!ReadInt(asset, "rows", layout.rows) || layout.rows <= 0) {
        return Fault(source, "\"rows\" must be a whole number above 0");
    }
    if (!ReadInt(asset, "cols", layout.cols) || layout.cols <= 0) {
        return Fault(source, "\"cols\" must be a whole number above 0");
    }
    if (!asset.contains("startPoint") || !ReadVec2(asset["startPoint"], layout.startPoint)) {
        return Fault(source, "\"startPoint\" must be {\"x\": ..., \"y\": ...}");
    }
    if (asset.contains("size") && !ReadVec2(asset["size"], layout.size)) {
        return Fault(source, "\"size\" must be {\"x\": ..., \"y\": ...}");
    }
    auto themes = asset.find("themes");
    if (themes == asset.end() || !themes->is_array() || themes->empty()) {
        return Fault(source, "\"themes\" must list the theme pictures");
    }
    for (const auto& theme : *themes) {
        if (!theme.is_string()) {
            return Fault(source, "\"themes\" must hold picture names");
        }
        layout.themes.push_back(theme.get<std::string>());
    }
    auto rooms = asset.find("rooms");
    if (rooms == asset.end() || !rooms->is_array()) {
        return Fault(source, "\"rooms\" must be an array");
    }
    const size_t expected = static_cast<size_t>(layout.rows) * static_cast<size_t>(layout.cols);
    if (rooms->size() != expected) {
        return Fault(source, fmt::format("has {} rooms for {} rows by {} columns (expected {})",
                                         rooms->size(), layout.rows, layout.cols, expected));
    }
    for (size_t i = 0; i < rooms->size(); ++i) {
        const json& entry = (*rooms)[i];
        RoomLayout room;
        if (!entry.is_object() || !entry.contains("position") ||
            !ReadVec2(entry["position"], room.position)) {
            return Fault(source, fmt::format("room {}: \"position\" must be {{\"x\", \"y\"}}", i));
        }
        if (!entry.contains("point1") || !ReadVec2(entry["point1"], room.point1) ||
            !entry.contains("point2") || !ReadVec2(entry["point2"], room.point2)) {
            return Fault(
                source,
                fmt::format("room {}: \"point1\" and \"point2\" must be {{\"x\", \"y\"}}", i));
        }
        if (auto first = entry.find("isFirst"); first != entry.end()) {
            if (!first->is_boolean()) {
                return Fault(source, fmt::format("room {}: \"isFirst\" must be true or false", i));
            }
            room.isFirst = first->get<bool>();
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
    const bool hasFirst = firstRoom >= 0 && firstRoom < rows * cols;
    const float startX = hasFirst ? layout.rooms[static_cast<size_t>(firstRoom)].position.x : 0.0f;
    layout.startPoint = {startX, -cellSize};
    return layout;
}

}  // namespace mightmaze
