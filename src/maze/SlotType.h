// What a room holds. Level files write it by name ("Enemy", "Chest", ...).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mightmaze {

enum class SlotType : std::int32_t {
    Enemy = 0,
    Item = 1,
    Chest = 2,
    DragonBall = 3,
    Trap = 4,
    Boss = 5,
};

std::string_view ToString(SlotType type);
std::optional<SlotType> SlotTypeFromString(std::string_view name);

// Enemy and Boss rooms hold a character; the other kinds hold an item-like object.
constexpr bool IsCharacterSlot(SlotType type) {
    return type == SlotType::Enemy || type == SlotType::Boss;
}

}  // namespace mightmaze
