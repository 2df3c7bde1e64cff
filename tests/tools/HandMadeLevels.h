// Small mazes written by hand in the tests of the checker and the rating: a room of each kind
// with its power, and a level of them.
#pragma once

#include "maze/MazeData.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mightmaze::maze::handmade {

inline SlotData Slot(SlotType type, PowerType powerType, std::int32_t value) {
    SlotData slot;
    slot.type = type;
    slot.power = {powerType, value};
    return slot;
}
inline SlotData Gain(std::int32_t value) {
    return Slot(SlotType::Item, PowerType::Sum, value);
}
inline SlotData Times(std::int32_t value) {
    return Slot(SlotType::Item, PowerType::Mul, value);
}
inline SlotData Enemy(std::int32_t value) {
    return Slot(SlotType::Enemy, PowerType::Sum, value);
}
inline SlotData Boss(std::int32_t value) {
    return Slot(SlotType::Boss, PowerType::Sum, value);
}
inline SlotData TrapSub(std::int32_t value) {
    return Slot(SlotType::Trap, PowerType::Sub, value);
}
inline SlotData TrapDiv(std::int32_t value) {
    return Slot(SlotType::Trap, PowerType::Div, value);
}

inline MazeData Level(std::vector<SlotData> slots, bool isBonus = false) {
    MazeData data;
    data.isBonus = isBonus;
    data.slots = std::move(slots);
    return data;
}

}  // namespace mightmaze::maze::handmade
