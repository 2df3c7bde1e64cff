// The analytics event logger the game reports to (levels, buttons, ad impressions): an event
// name with optional typed parameters, kept in the order they are given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mightmaze::platform {

// A parameter's value. Text, whole numbers, decimals and switches are told apart, as the
// analytics services do.
using AnalyticsValue = std::variant<std::string, std::int64_t, double, bool>;

struct AnalyticsParam {
    std::string key;
    AnalyticsValue value;

    bool operator==(const AnalyticsParam&) const = default;
};

class IAnalyticsLogger {
public:
    virtual ~IAnalyticsLogger() = default;

    void LogEvent(std::string_view name) { LogEvent(name, {}); }
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) = 0;
};

// Hands every event to several loggers, in the order they were added. The loggers must outlive
// the fan-out.
class AnalyticsFanOut final : public IAnalyticsLogger {
public:
    using IAnalyticsLogger::LogEvent;

    void Add(IAnalyticsLogger& logger) { m_Loggers.push_back(&logger); }
    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override {
        for (IAnalyticsLogger* logger : m_Loggers) {
            logger->LogEvent(name, params);
        }
    }

private:
    std::vector<IAnalyticsLogger*> m_Loggers;
};

}  // namespace mightmaze::platform
