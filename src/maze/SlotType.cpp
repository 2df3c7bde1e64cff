/*
 * Translates slot kinds to names and back through one table. Its order is the rule to keep:
 * "Chest" stands at index 2 because SlotType::Chest is 2.
 */
#include "maze/SlotType.h"

#include "core/EnumNames.h"

#include <array>

namespace mightmaze {

namespace {

constexpr std::array<std::string_view, 6> kSlotTypeNames = {"Enemy",      "Item", "Chest",
                                                            "DragonBall", "Trap", "Boss"};
static_assert(NamesMatchEnum<SlotType>(kSlotTypeNames),
              "the names of SlotType must follow its enumerators");

}  // namespace

std::string_view ToString(SlotType type) {
    return EnumName(kSlotTypeNames, type);
}

std::optional<SlotType> SlotTypeFromString(std::string_view name) {
    return EnumFromName<SlotType>(kSlotTypeNames, name);
}

}  // namespace mightmaze
