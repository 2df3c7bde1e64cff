// Who wins a fight, the one rule the rooms, the characters and the route solver share: the
// player wins when at least as strong as the enemy or boss (a tie goes to the player).
#pragma once

#include <cstdint>

namespace mightmaze {

constexpr bool PlayerWinsFight(std::int32_t playerPower, std::int32_t enemyPower) {
    return playerPower >= enemyPower;
}

// The least power an enemy or boss may have: the winner of a fight deals its power as damage
// each blow, so with less than 1 the fight would never end.
inline constexpr std::int32_t kMinFighterPower = 1;

}  // namespace mightmaze
