/*
 * Converts configuration values between types and moves fetched ones through three maps: a
 * successful Pump fills the fetched map, ActivateFetched copies it to the active map, and GetValue
 * reads the active map before the defaults. The mutex guards only the arrived result, so every
 * method but CompleteFetch has to stay on one thread.
 */
#include "platform/RemoteConfigStandIn.h"

#include "engine/Log.h"

#include <fmt/format.h>

#include <utility>

namespace mightmaze::platform {

bool ConfigValue::BooleanValue() const {
    if (const bool* value = std::get_if<bool>(&m_Value)) {
        return *value;
    }
    if (const std::string* text = std::get_if<std::string>(&m_Value)) {
        // The match is exact: "TRUE" or "yes" gives false.
        return *text == "true" || *text == "1";
    }
    return DoubleValue() != 0.0;
}

double ConfigValue::DoubleValue() const {
    if (const auto* whole = std::get_if<std::int64_t>(&m_Value)) {
        return static_cast<double>(*whole);
    }
    if (const double* real = std::get_if<double>(&m_Value)) {
        return *real;
    }
    if (const bool* value = std::get_if<bool>(&m_Value)) {
        return *value ? 1.0 : 0.0;
    }
    // Text ends up here unparsed, so a value holding "2.5" gives 0.
    return 0.0;
}

std::string ConfigValue::StringValue() const {
    if (const std::string* text = std::get_if<std::string>(&m_Value)) {
        // Text goes out raw, since Describe would quote and escape it.
        return *text;
    }
    return Describe();
}

std::string ConfigValue::Describe() const {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                // A log line shows the start of a long text, escaped: the text comes from
                // outside and could otherwise forge a line.
                return "\"" + engine::EscapeForLog(value) + "\"";
            } else {
                return fmt::format("{}", value);
            }
        },
        m_Value);
}

void RemoteConfigStandIn::SetDefaults(const std::map<std::string, ConfigValue>& defaults) {
    m_Defaults = defaults;
}

// A stand-in keeps no cache of its own: every fetch goes to its source, whatever the expiration.
void RemoteConfigStandIn::FetchAsync(std::chrono::seconds,
                                     std::function<void(FetchTaskOutcome)> done) {
    m_Info.lastFetchStatus = LastFetchStatus::Pending;
    m_Waiting.push_back(std::move(done));
}

void RemoteConfigStandIn::CompleteFetch(FetchResult result) {
    const std::lock_guard lock(m_Mutex);
    // A second result before the next Pump replaces the first.
    m_Arrived = std::move(result);
}

void RemoteConfigStandIn::Pump() {
    std::optional<FetchResult> arrived;
    {
        const std::lock_guard lock(m_Mutex);
        // The swap empties the slot under the lock, and the callbacks below run after it is
        // released, so one of them may lead to CompleteFetch without a deadlock.
        arrived.swap(m_Arrived);
    }
    if (!arrived) {
        return;
    }
    m_Info.lastFetchStatus = arrived->status;
    m_Info.lastFetchFailureReason = arrived->reason;
    m_Info.throttledEndTime = arrived->throttledEndTime;
    m_Info.failureNote = std::move(arrived->failureNote);
    // A failed fetch keeps the values and the fetch time of the last good one.
    if (arrived->status == LastFetchStatus::Success) {
        m_Info.fetchTime = arrived->fetchTime;
        m_Fetched = std::move(arrived->values);
    }
    // One result ends all the waiting fetches. The list is emptied first, so a callback that
    // fetches again joins a new list and waits for a later result instead of growing the vector
    // being walked.
    auto waiting = std::exchange(m_Waiting, {});
    for (auto& done : waiting) {
        if (done) {
            done(arrived->outcome);
        }
    }
}

void RemoteConfigStandIn::ActivateFetched() {
    // The active map is replaced whole: a key the last fetch lacked falls back to its default.
    m_Active = m_Fetched;
}

std::optional<ConfigValue> RemoteConfigStandIn::GetValue(const std::string& key) const {
    if (auto found = m_Active.find(key); found != m_Active.end()) {
        return found->second;
    }
    if (auto found = m_Defaults.find(key); found != m_Defaults.end()) {
        return found->second;
    }
    return std::nullopt;
}

}  // namespace mightmaze::platform
