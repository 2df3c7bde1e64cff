// Who wins a fight, the one rule the rooms, the characters and the route solver share: the
// player wins when at least as strong as the enemy or boss (a tie goes to the player).
#pragma once

#include <cstdint>

namespace mightmaze {

constexpr bool PlayerWinsFight(std::int32_t playerPower, std::int32_t enemyPower) {
    return playerPower >= enemyPower;
}

// The least power a boss may have: its fight is staged over three times its power as health,
// which a power below 1 does not give. An ordinary fight needs no such floor: it ends in one blow
// whatever the enemy's power.
inline constexpr std::int32_t kMinBossPower = 1;

}  // namespace mightmaze
