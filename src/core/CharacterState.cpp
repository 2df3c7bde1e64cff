/*
 * Converts character states to and from their names through one table indexed by the enumerator's
 * value: 3 gives "Attack", and a value outside 0 to 7 gives an empty view.
 */
#include "core/CharacterState.h"

#include "core/EnumNames.h"

namespace mightmaze {

namespace {

constexpr std::array<std::string_view, 8> kStateNames = {"None", "Idle", "Move",    "Attack",
                                                         "Hurt", "Die",  "Victory", "Provoke"};
static_assert(NamesMatchEnum<CharacterState>(kStateNames),
              "the names of CharacterState must follow its enumerators");

}  // namespace

std::string_view ToString(CharacterState state) {
    return EnumName(kStateNames, state);
}

std::optional<CharacterState> CharacterStateFromString(std::string_view name) {
    // Matching is exact, so "idle" gives nullopt.
    return EnumFromName<CharacterState>(kStateNames, name);
}

}  // namespace mightmaze
