// The network state as the phone reports it: whether a network is connected (not whether the
// internet answers).
#pragma once

namespace mightmaze::platform {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class INetworkReachability {
public:
    virtual ~INetworkReachability() = default;
    virtual NetworkReachability Reachability() const = 0;
};

// Reachability set from outside: headless runs (online unless told otherwise), `--offline`, the
// driver's `net on|off`, and tests.
class ScriptedNetworkReachability final : public INetworkReachability {
public:
    explicit ScriptedNetworkReachability(bool online = true) : m_Online(online) {}
    NetworkReachability Reachability() const override {
        return m_Online ? NetworkReachability::ReachableViaLocalAreaNetwork
                        : NetworkReachability::NotReachable;
    }
    void SetOnline(bool online) { m_Online = online; }

private:
    bool m_Online;
};

}  // namespace mightmaze::platform
