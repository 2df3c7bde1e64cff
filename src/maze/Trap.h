// A trap: lowers the player's power with the trap rule, and kills when that would leave 0 or less.
#pragma once

#include "maze/BaseItem.h"

namespace mightmaze {

class Trap : public BaseItem {
public:
    void Interact(PlayerController& player) override;

protected:
    std::string LabelText() const override;
};

}  // namespace mightmaze
