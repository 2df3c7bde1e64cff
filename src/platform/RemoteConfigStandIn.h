// What every stand-in for the remote configuration service keeps: the defaults, the fetched and
// the activated values, the last fetch's information, and the fetches waiting for their end. A
// fetch's result may arrive from any thread (CompleteFetch); the next Pump hands it to the main
// thread. The desktop's file service and the tests' scripted one are its two kinds; each decides
// how a fetch ends.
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

class RemoteConfigStandIn : public IRemoteConfigService {
public:
    void SetDefaults(const std::map<std::string, ConfigValue>& defaults) override;
    void FetchAsync(std::chrono::seconds cacheExpiration,
                    std::function<void(FetchTaskOutcome)> done) override;
    void Pump() override;
    ConfigInfo Info() const override { return m_Info; }
    void ActivateFetched() override;
    std::optional<ConfigValue> GetValue(const std::string& key) const override;

    const std::map<std::string, ConfigValue>& defaults() const { return m_Defaults; }

protected:
    RemoteConfigStandIn() = default;

    // Ends the fetch under way; may be called from any thread.
    void CompleteFetch(FetchResult result);

private:
    std::map<std::string, ConfigValue> m_Defaults;
    std::map<std::string, ConfigValue> m_Fetched;
    std::map<std::string, ConfigValue> m_Active;
    ConfigInfo m_Info;
    std::vector<std::function<void(FetchTaskOutcome)>> m_Waiting;

    std::mutex m_Mutex;
    std::optional<FetchResult> m_Arrived;
};

}  // namespace mightmaze::platform
