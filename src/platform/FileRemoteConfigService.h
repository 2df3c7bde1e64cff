// The desktop remote configuration service: a fetch reads a JSON file of remote key to value on
// a worker thread and posts the result to the main thread. A missing or unreadable file is a
// failed fetch, and so is every fetch of a run that names no file. Entries whose key starts with
// "_" are ours and steer the fetch's outcome: "_fetch": "throttled" (with "_throttle_seconds",
// default 3600) or "server_error". Only a regular file of at most kMaxFileBytes is read, and its
// values are taken as the JSON reader bounds them.
#pragma once

#include "platform/RemoteConfigStandIn.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

namespace mightmaze::platform {

class FileRemoteConfigService final : public RemoteConfigStandIn {
public:
    // With `deliverOnNextPump`, the next Pump waits for the worker, so that a run at the fixed
    // step sees the values on the same frame every time. Without a file, each fetch fails on the
    // next Pump, as one without network would, and says that no file was given.
    FileRemoteConfigService(std::optional<std::filesystem::path> file, bool deliverOnNextPump);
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

    std::optional<std::filesystem::path> m_File;
    bool m_DeliverOnNextPump;
    std::thread m_Worker;
};

}  // namespace mightmaze::platform
