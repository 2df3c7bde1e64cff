// What the ad manager's files share: the reload delay and the remote values in force.
#pragma once

#include "services/RemoteConfigControl.h"

namespace mightmaze::ads {

// A closed ad, or one that failed to display, is loaded again this long after (game time).
inline constexpr float kReloadDelay = 0.5f;

// The remote values in force: the holder's, or the defaults when the scene has none.
inline const RemoteConfigValues& RemoteValues() {
    static const RemoteConfigValues kDefaults;
    return RemoteConfigControl::Instance != nullptr ? *RemoteConfigControl::Instance : kDefaults;
}

}  // namespace mightmaze::ads
