// Something the player takes by walking onto it.
#pragma once

namespace mightmaze {

class PlayerController;

class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void Interact(PlayerController& player) = 0;
};

}  // namespace mightmaze
