// A remote configuration service whose fetches end when told: tests hand it the outcome and the
// server's values, and the next Pump delivers them on the main thread. The desktop service
// builds on it.
#pragma once

#include "platform/IRemoteConfigService.h"

#include <mutex>
#include <optional>
#include <vector>

namespace mightmaze::platform {

// How a fetch ended and what the server sent.
struct FetchResult {
    FetchTaskOutcome outcome = FetchTaskOutcome::Completed;
    LastFetchStatus status = LastFetchStatus::Success;
    FetchFailureReason reason = FetchFailureReason::None;
    std::chrono::system_clock::time_point throttledEndTime{};
    std::chrono::system_clock::time_point fetchTime{};
    std::map<std::string, ConfigValue> values;
    std::string failureNote;
};

class ScriptedRemoteConfigService : public IRemoteConfigService {
public:
    void SetDefaults(const std::map<std::string, ConfigValue>& defaults) override;
    void FetchAsync(std::chrono::seconds cacheExpiration,
                    std::function<void(FetchTaskOutcome)> done) override;
    void Pump() override;
    ConfigInfo Info() const override { return m_Info; }
    void ActivateFetched() override;
    std::optional<ConfigValue> GetValue(const std::string& key) const override;

    // Ends the fetch under way; may be called from any thread.
    void CompleteFetch(FetchResult result);

    int fetchCount() const { return m_FetchCount; }
    std::chrono::seconds lastCacheExpiration() const { return m_LastCacheExpiration; }
    const std::map<std::string, ConfigValue>& defaults() const { return m_Defaults; }

private:
    std::map<std::string, ConfigValue> m_Defaults;
    std::map<std::string, ConfigValue> m_Fetched;
    std::map<std::string, ConfigValue> m_Active;
    ConfigInfo m_Info;
    std::vector<std::function<void(FetchTaskOutcome)>> m_Waiting;
    int m_FetchCount = 0;
    std::chrono::seconds m_LastCacheExpiration{-1};

    std::mutex m_Mutex;
    std::optional<FetchResult> m_Arrived;
};

}  // namespace mightmaze::platform
