// The desktop remote configuration service: a fetch reads a JSON file of remote key to value on
// a worker thread and posts the result to the main thread. A missing or unreadable file is a
// failed fetch. Entries whose key starts with "_" are ours and steer the fetch's outcome:
// "_fetch": "throttled" (with "_throttle_seconds", default 3600) or "server_error". Only a regular
// file of at most kMaxFileBytes is read, and its values are taken as the JSON reader bounds them.
#pragma once

#include "platform/ScriptedRemoteConfigService.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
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

    // Far above a file of every setting (well under 1 KB): a bigger one is no settings file.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
    // The longest throttle the file may ask for: a year.
    static constexpr std::int64_t kMaxThrottleSeconds = 366LL * 24 * 3600;

    // What a fetch of `file` gives (the worker's step, open for tests).
    static FetchResult ReadFile(const std::filesystem::path& file,
                                std::chrono::system_clock::time_point now);
    // What a fetch gives for the file's text; `source` names it in log lines.
    static FetchResult ReadText(std::string_view text, std::string_view source,
                                std::chrono::system_clock::time_point now);

private:
    void JoinWorker();

    std::filesystem::path m_File;
    bool m_DeliverOnNextPump;
    std::thread m_Worker;
};

}  // namespace mightmaze::platform
