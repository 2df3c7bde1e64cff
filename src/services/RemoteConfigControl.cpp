#include "services/RemoteConfigControl.h"

#include "engine/Log.h"

namespace mightmaze {

RemoteConfigControl* RemoteConfigControl::Instance = nullptr;

void RemoteConfigControl::Awake() {
    if (Instance != nullptr && Instance != this) {
        spdlog::warn("RemoteConfigControl: a second holder replaces the registered one");
    }
    Instance = this;
}

void RemoteConfigControl::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

}  // namespace mightmaze
