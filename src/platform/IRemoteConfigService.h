// The remote configuration service: defaults by key, a fetch whose end is handed back on the main
// thread, the information of the last fetch, activation of the fetched values, and one value by
// key.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace mightmaze::platform {

// A value as the service holds it: a switch, a number or a text. The game reads it in the type
// its field has; `Is...` tells whether that reading is sound.
class ConfigValue {
public:
    using Storage = std::variant<bool, std::int64_t, double, std::string>;

    ConfigValue() = default;
    explicit ConfigValue(Storage value) : m_Value(std::move(value)) {}

    bool IsBool() const { return std::holds_alternative<bool>(m_Value); }
    bool IsNumber() const {
        return std::holds_alternative<std::int64_t>(m_Value) ||
               std::holds_alternative<double>(m_Value);
    }
    bool IsString() const { return std::holds_alternative<std::string>(m_Value); }

    bool BooleanValue() const;
    double DoubleValue() const;
    std::string StringValue() const;
    // The value as short text for a log line (a long text is cut).
    std::string Describe() const;

    const Storage& storage() const { return m_Value; }

private:
    Storage m_Value = std::string();
};

// How the fetch operation itself ended.
enum class FetchTaskOutcome { Completed, Faulted, Canceled };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    std::chrono::system_clock::time_point throttledEndTime{};
    std::chrono::system_clock::time_point fetchTime{};
    // What the service can say of a failed fetch in plain words ("no remote settings file was
    // given"); empty when it knows no more than the reason.
    std::string failureNote;
};

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;

    virtual void SetDefaults(const std::map<std::string, ConfigValue>& defaults) = 0;
    // Starts a fetch; `done` runs on the main thread, from Pump.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration,
                            std::function<void(FetchTaskOutcome)> done) = 0;
    // Runs the fetch ends that have arrived; called by the main thread every frame.
    virtual void Pump() = 0;
    virtual ConfigInfo Info() const = 0;
    virtual void ActivateFetched() = 0;
    // The activated value of `key`, else its default; nothing when neither exists.
    virtual std::optional<ConfigValue> GetValue(const std::string& key) const = 0;
};

}  // namespace mightmaze::platform
