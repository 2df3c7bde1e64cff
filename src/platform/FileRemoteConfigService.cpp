/*
 * Turns a JSON file into the result of a remote settings fetch. FetchAsync hands the callback to
 * the base class and starts a worker, which runs ReadFile and ReadText and passes their
 * FetchResult to CompleteFetch; Pump then leaves the delivery to the base class. There is at most
 * one worker, as m_Worker is joined before a new fetch and in the destructor. ReadFile and
 * ReadText are static and touch no member, so the worker shares no state through them.
 */
#include "platform/FileRemoteConfigService.h"

#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/TextFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace mightmaze::platform {

namespace {

constexpr int kDefaultThrottleSeconds = 3600;

FetchResult Failed(FetchFailureReason reason, std::string note = {}) {
    FetchResult result;
    result.failureNote = std::move(note);
    result.outcome = FetchTaskOutcome::Faulted;
    result.status = LastFetchStatus::Failure;
    result.reason = reason;
    return result;
}

// A whole number too large for 64 signed bits is kept as a real number, not wrapped.
bool FitsInt64(const nlohmann::json& value) {
    // The parser keeps non-negative integers as unsigned, so the upper bound is the one to check:
    // 9223372036854775807 fits, 9223372036854775808 does not. Other kinds of value pass, so
    // callers ask is_number_integer first.
    return !value.is_number_unsigned() ||
           value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
}

// How long a throttled fetch holds off: "_throttle_seconds" when it is a whole number of seconds
// from 0 to a year, else (with a log line) the default.
std::int64_t ThrottleSeconds(const nlohmann::json& file) {
    const auto seconds = file.find("_throttle_seconds");
    if (seconds == file.end()) {
        return kDefaultThrottleSeconds;
    }
    // A real number such as 60.0 is refused here, although its value is whole.
    if (seconds->is_number_integer() && FitsInt64(*seconds)) {
        const auto whole = seconds->get<std::int64_t>();
        if (whole >= 0 && whole <= FileRemoteConfigService::kMaxThrottleSeconds) {
            return whole;
        }
    }
    spdlog::warn("Remote config: \"_throttle_seconds\" {} is not a whole number of seconds from 0 "
                 "to {}; the throttle lasts {} s",
                 engine::DescribeJson(*seconds), FileRemoteConfigService::kMaxThrottleSeconds,
                 kDefaultThrottleSeconds);
    return kDefaultThrottleSeconds;
}

}  // namespace

FileRemoteConfigService::FileRemoteConfigService(std::optional<std::filesystem::path> file,
                                                 bool deliverOnNextPump)
    : m_File(std::move(file)), m_DeliverOnNextPump(deliverOnNextPump) {}

FileRemoteConfigService::~FileRemoteConfigService() {
    // The worker uses this object through CompleteFetch, so it has to end before the base class is
    // destroyed; a std::thread destroyed while joinable would also terminate the program.
    JoinWorker();
}

void FileRemoteConfigService::JoinWorker() {
    if (m_Worker.joinable()) {
        m_Worker.join();
    }
}

void FileRemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration,
                                         std::function<void(FetchTaskOutcome)> done) {
    // Waits for an earlier read to end, since assigning to a joinable std::thread terminates the
    // program.
    JoinWorker();
    RemoteConfigStandIn::FetchAsync(cacheExpiration, std::move(done));
    if (!m_File) {
        CompleteFetch(Failed(FetchFailureReason::Error,
                             "no remote settings file was given (--remote-config FILE)"));
        return;
    }
    // The worker gets its own copy of the path. It starts after the base class was given the
    // callback, so a fast read cannot complete ahead of that.
    m_Worker = std::thread([this, file = *m_File] {
        CompleteFetch(ReadFile(file, std::chrono::system_clock::now()));
    });
}

void FileRemoteConfigService::Pump() {
    // After the join the worker's CompleteFetch has run before the base class pumps; otherwise the
    // frame of delivery depends on how fast the file is read.
    if (m_DeliverOnNextPump) {
        JoinWorker();
    }
    RemoteConfigStandIn::Pump();
}

FetchResult FileRemoteConfigService::ReadFile(const std::filesystem::path& file,
                                              std::chrono::system_clock::time_point now) {
    const auto text = engine::ReadRegularFile(file, kMaxFileBytes);
    if (!text) {
        spdlog::warn("Remote config: \"{}\" {}; the fetch failed", file.string(), text.error());
        return Failed(FetchFailureReason::Error,
                      fmt::format("\"{}\" cannot be read", file.string()));
    }
    return ReadText(*text, file.string(), now);
}

FetchResult FileRemoteConfigService::ReadText(std::string_view text, std::string_view source,
                                              std::chrono::system_clock::time_point now) {
    const auto json = engine::ParseJson(text);
    if (!json || !json->is_object()) {
        spdlog::warn("Remote config: \"{}\" is not a JSON object ({}); the fetch failed", source,
                     json ? "another kind of value" : json.error());
        return Failed(FetchFailureReason::Error,
                      fmt::format("\"{}\" is not a JSON object", source));
    }
    // A "_fetch" that is no string equals neither word and ends at the warning; the settings are
    // then read as usual.
    if (const auto fetch = json->find("_fetch"); fetch != json->end()) {
        if (*fetch == "throttled") {
            FetchResult result = Failed(FetchFailureReason::Throttled);
            // With now at 12:00:00 and "_throttle_seconds" 90, the throttle ends at 12:01:30.
            result.throttledEndTime = now + std::chrono::seconds(ThrottleSeconds(*json));
            return result;
        }
        if (*fetch == "server_error") {
            return Failed(FetchFailureReason::Error, "the server answered with an error");
        }
        spdlog::warn("Remote config: unknown \"_fetch\" entry {}; taken as a normal fetch",
                     engine::DescribeJson(*fetch));
    }
    FetchResult result;
    result.fetchTime = now;
    for (const auto& [key, value] : json->items()) {
        if (key.starts_with('_')) {
            continue;
        }
        // The order of the tests decides the type: 5 becomes an integer, 5.0 a real number, and
        // 9223372036854775808 fails FitsInt64 and falls to the double branch. A null, an array or
        // an object is skipped without failing the fetch.
        if (value.is_boolean()) {
            result.values[key] = ConfigValue(value.get<bool>());
        } else if (value.is_number_integer() && FitsInt64(value)) {
            result.values[key] = ConfigValue(value.get<std::int64_t>());
        } else if (value.is_number()) {
            result.values[key] = ConfigValue(value.get<double>());
        } else if (value.is_string()) {
            result.values[key] = ConfigValue(value.get<std::string>());
        } else {
            spdlog::warn("Remote config: {} holds {}, which no setting can take; ignored",
                         engine::DescribeJson(key), engine::DescribeJson(value));
        }
    }
    return result;
}

}  // namespace mightmaze::platform
