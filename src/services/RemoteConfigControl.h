// The values that steer advertising and the offline blocker from the remote configuration. Only
// the offline switch is held here so far, with its default; fetching and the local cache come
// with the remote settings work.
#pragma once

#include "engine/Component.h"

namespace mightmaze {

class RemoteConfigControl : public engine::Component {
public:
    // The scene's one remote configuration holder; null before its Awake and after its
    // OnDestroy.
    static RemoteConfigControl* Instance;

    // The offline blocker covers the game while there is no network.
    bool offline_play_on_off = true;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace mightmaze
