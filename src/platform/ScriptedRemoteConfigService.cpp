/*
 * Counts each fetch and notes its expiration before the base class queues the callback, which a
 * later Pump runs.
 */
#include "platform/ScriptedRemoteConfigService.h"

#include <utility>

namespace mightmaze::platform {

void ScriptedRemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration,
                                             std::function<void(FetchTaskOutcome)> done) {
    ++m_FetchCount;
    m_LastCacheExpiration = cacheExpiration;
    RemoteConfigStandIn::FetchAsync(cacheExpiration, std::move(done));
}

}  // namespace mightmaze::platform
