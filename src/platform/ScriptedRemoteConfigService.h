// A remote configuration service whose fetches end when told: tests hand it the outcome and the
// server's values, and the next Pump delivers them on the main thread. It counts the fetches and
// keeps the cache expiration the game asked for.
#pragma once

#include "platform/RemoteConfigStandIn.h"

namespace mightmaze::platform {

class ScriptedRemoteConfigService final : public RemoteConfigStandIn {
public:
    void FetchAsync(std::chrono::seconds cacheExpiration,
                    std::function<void(FetchTaskOutcome)> done) override;

    using RemoteConfigStandIn::CompleteFetch;

    int fetchCount() const { return m_FetchCount; }
    std::chrono::seconds lastCacheExpiration() const { return m_LastCacheExpiration; }

private:
    int m_FetchCount = 0;
    std::chrono::seconds m_LastCacheExpiration{-1};
};

}  // namespace mightmaze::platform
