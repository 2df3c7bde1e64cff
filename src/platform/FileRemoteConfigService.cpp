/*
 * Runs each fetch on a worker thread that reads the file, turns it into a FetchResult and hands it
 * to the base class through CompleteFetch. JoinWorker is where the calling thread waits for that
 * worker: before a new fetch, in the destructor and, with m_DeliverOnNextPump, in Pump before the
 * base class's own Pump runs.
 */
#include "platform/FileRemoteConfigService.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace mightmaze::platform {

namespace {

constexpr int kDefaultThrottleSeconds = 3600;

FetchResult Failed(FetchFailureReason reason) {
    FetchResult result;
    result.outcome = FetchTaskOutcome::Faulted;
    result.status = LastFetchStatus::Failure;
    result.reason = reason;
    return result;
}

}  // namespace

FileRemoteConfigService::FileRemoteConfigService(std::filesystem::path file,
                                                 bool deliverOnNextPump)
    : m_File(std::move(file)), m_DeliverOnNextPump(deliverOnNextPump) {}

// The worker uses this object, and destroying a joinable std::thread ends the program, so it must
// finish before the members go.
FileRemoteConfigService::~FileRemoteConfigService() {
    JoinWorker();
}

void FileRemoteConfigService::JoinWorker() {
    if (m_Worker.joinable()) {
        m_Worker.join();
    }
}

void FileRemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration,
                                         std::function<void(FetchTaskOutcome)> done) {
    // Assigning to a joinable std::thread would end the program, so an earlier fetch is waited for
    // first. The base call comes before the thread starts, so CompleteFetch cannot overtake it.
    JoinWorker();
    ScriptedRemoteConfigService::FetchAsync(cacheExpiration, std::move(done));
    m_Worker = std::thread([this, file = m_File] {
        CompleteFetch(ReadFile(file, std::chrono::system_clock::now()));
    });
}

void FileRemoteConfigService::Pump() {
    if (m_DeliverOnNextPump) {
        JoinWorker();
    }
    ScriptedRemoteConfigService::Pump();
}

FetchResult FileRemoteConfigService::ReadFile(const std::filesystem::path& file,
                                              std::chrono::system_clock::time_point now) {
    std::ifstream in(file);
    if (!in) {
        spdlog::warn("Remote config: \"{}\" cannot be read; the fetch failed", file.string());
        return Failed(FetchFailureReason::Error);
    }
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        spdlog::warn("Remote config: \"{}\" is not a JSON object; the fetch failed",
                     file.string());
        return Failed(FetchFailureReason::Error);
    }
    // The outcome entry is read before the settings, so a scripted failure returns none of the
    // file's values.
    if (const auto fetch = json.find("_fetch"); fetch != json.end()) {
        if (*fetch == "throttled") {
            FetchResult result = Failed(FetchFailureReason::Throttled);
            const auto seconds = json.value("_throttle_seconds", kDefaultThrottleSeconds);
            // Counted from the time passed in: without "_throttle_seconds" the throttle ends 3600
            // s after it.
            result.throttledEndTime = now + std::chrono::seconds(seconds);
            return result;
        }
        if (*fetch == "server_error") {
            return Failed(FetchFailureReason::Error);
        }
        spdlog::warn("Remote config: unknown \"_fetch\" entry {}; taken as a normal fetch",
                     fetch->dump());
    }
    FetchResult result;
    result.fetchTime = now;
    for (const auto& [key, value] : json.items()) {
        if (key.starts_with('_')) {
            continue;
        }
        // Integers are tested before numbers in general, as is_number is true for both: 3 is
        // stored as an int64, 3.0 as a double.
        if (value.is_boolean()) {
            result.values[key] = ConfigValue(value.get<bool>());
        } else if (value.is_number_integer()) {
            result.values[key] = ConfigValue(value.get<std::int64_t>());
        } else if (value.is_number()) {
            result.values[key] = ConfigValue(value.get<double>());
        } else if (value.is_string()) {
            result.values[key] = ConfigValue(value.get<std::string>());
        } else {
            spdlog::warn("Remote config: \"{}\" holds {}, which no setting can take; ignored", key,
                         value.dump());
        }
    }
    return result;
}

}  // namespace mightmaze::platform
