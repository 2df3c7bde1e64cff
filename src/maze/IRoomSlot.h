// What every room content offers its room and the maze: items, chests, dragon balls and traps as
// much as enemies and bosses.
#pragma once

#include "maze/SlotData.h"

namespace mightmaze {

class IRoomSlot {
public:
    virtual ~IRoomSlot() = default;

    // The slot data given to Init.
    virtual const SlotData& Data() const = 0;
    // Taken (items) or defeated (enemies).
    virtual bool IsClaimed() const = 0;
    // Holds a live enemy; always false for items.
    virtual bool HasEnemy() const = 0;

    // Takes the data and draws every part of the content at drawing order `order`.
    virtual void Init(const SlotData& data, int order) = 0;
    virtual void DisplayPower(bool isShowed) = 0;
    // Back to the state right after Init (a retry).
    virtual void Reset() = 0;
};

}  // namespace mightmaze
