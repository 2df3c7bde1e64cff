// The computer's network state from its interfaces: reachable through a local network while a
// non-loopback interface is up, else not reachable. Read at most once a second, as the offline
// guard asks every frame.
#pragma once

#include "platform/INetworkReachability.h"

#include <chrono>

namespace mightmaze::platform {

class DesktopNetworkReachability final : public INetworkReachability {
public:
    NetworkReachability Reachability() const override;

    // The interfaces as they are now.
    static NetworkReachability ReadInterfaces();

private:
    mutable std::chrono::steady_clock::time_point m_ReadAt{};
    mutable bool m_HasRead = false;
    mutable NetworkReachability m_Last = NetworkReachability::NotReachable;
};

}  // namespace mightmaze::platform
