// What a character is doing; it selects the animation (and sound) that the skin defines for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mightmaze {

enum class CharacterState : std::int32_t {
    None = 0,
    Idle = 1,
    Move = 2,
    Attack = 3,
    Hurt = 4,
    Die = 5,
    Victory = 6,
    Provoke = 7,
};

// The enumerator name ("Idle"); the animation handle and the state line match states by it.
std::string_view ToString(CharacterState state);
std::optional<CharacterState> CharacterStateFromString(std::string_view name);

}  // namespace mightmaze
