// One room's content as a level describes it: its kind, its power, the key or skin flag and the
// template of the object placed in the room.
#pragma once

#include "core/Power.h"
#include "engine/Templates.h"
#include "maze/SlotType.h"

namespace mightmaze {

struct SlotData {
    SlotType type = SlotType::Enemy;
    // The enemy's power, or the operation an item, chest, dragon ball or trap applies.
    Power power;
    // Enemy and Boss: the enemy carries a key. Chest and DragonBall in a bonus level: it holds a
    // skin. Not read otherwise.
    bool hasItem = false;
    // Builds the room's content; its root carries the IRoomSlot that matches `type`.
    engine::TemplateRef slotTemplate;
};

}  // namespace mightmaze
