/*
 * Derives the network state from getifaddrs and caches it; the cache members are mutable because
 * Reachability is const.
 */
#include "platform/DesktopNetworkReachability.h"

#include "engine/Log.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace mightmaze::platform {

namespace {

constexpr std::chrono::seconds kRefresh{1};

}  // namespace

NetworkReachability DesktopNetworkReachability::ReadInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        spdlog::warn("The network interfaces cannot be read; the network counts as down");
        return NetworkReachability::NotReachable;
    }
    bool up = false;
    for (const ifaddrs* at = list; at != nullptr && !up; at = at->ifa_next) {
        const unsigned flags = at->ifa_flags;
        // An entry may have no address, hence the null test. One entry that passes all four tests
        // ends the loop.
        up = at->ifa_addr != nullptr && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
             (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork
              : NetworkReachability::NotReachable;
}

NetworkReachability DesktopNetworkReachability::Reachability() const {
    const auto now = std::chrono::steady_clock::now();
    // m_HasRead forces the first read, whatever the clock says. A read at 10.0 s answers until
    // 11.0 s, when the next call reads again.
    if (!m_HasRead || now - m_ReadAt >= kRefresh) {
        m_Last = ReadInterfaces();
        m_ReadAt = now;
        m_HasRead = true;
    }
    return m_Last;
}

}  // namespace mightmaze::platform
