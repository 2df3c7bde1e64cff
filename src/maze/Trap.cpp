/*
 * Marks the trap claimed before dealing its damage, so it is already claimed if the player dies.
 */
#include "maze/Trap.h"

#include "characters/PlayerController.h"

namespace mightmaze {

void Trap::Interact(PlayerController& player) {
    BaseItem::Interact(player);
    SetClaimed();
    player.DamageByTrap(m_Power);
}

std::string Trap::LabelText() const {
    return TrapLabel(m_Power);
}

}  // namespace mightmaze
