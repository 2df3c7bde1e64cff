// The desktop remote configuration service: a fetch reads a JSON file of remote key to value on
// a worker thread and posts the result to the main thread. A missing or unreadable file is a
// failed fetch. Entries whose key starts with "_" are ours and steer the fetch's outcome:
// "_fetch": "throttled" (with "_throttle_seconds", default 3600) or "server_error".
#pragma once

#include "platform/ScriptedRemoteConfigService.h"

#include <filesystem>
#include <thread>

namespace mightmaze::platform {

class FileRemoteConfigService final : public ScriptedRemoteConfigService {
public:
    // With `deliverOnNextPump`, the next Pump waits for the worker, so that a run at the fixed
    // step sees the values on the same frame every time.
    FileRemoteConfigService(std::filesystem::path file, bool deliverOnNextPump);
    ~FileRemoteConfigService() override;

    void FetchAsync(std::chrono::seconds cacheExpiration,
                    std::function<void(FetchTaskOutcome)> done) override;
    void Pump() override;

    // What a fetch of `file` gives (the worker's step, open for tests).
    static FetchResult ReadFile(const std::filesystem::path& file,
                                std::chrono::system_clock::time_point now);

private:
    void JoinWorker();

    std::filesystem::path m_File;
    bool m_DeliverOnNextPump;
    std::thread m_Worker;
};

}  // namespace mightmaze::platform
