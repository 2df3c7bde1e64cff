// Records analytics events in memory, for tests and for the headless driver's `events` key.
#pragma once

#include "platform/IAnalyticsLogger.h"

#include <string>
#include <vector>

namespace mightmaze::platform {

struct RecordedEvent {
    std::string name;
    std::vector<AnalyticsParam> params;

    bool operator==(const RecordedEvent&) const = default;
};

class ScriptedAnalyticsLogger final : public IAnalyticsLogger {
public:
    using IAnalyticsLogger::LogEvent;

    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override;

    // Every event logged so far, in order.
    const std::vector<RecordedEvent>& Events() const { return m_Events; }
    // The names of the events logged since the previous call, in order.
    std::vector<std::string> TakeNewEventNames();

private:
    std::vector<RecordedEvent> m_Events;
    size_t m_Taken = 0;
};

}  // namespace mightmaze::platform
