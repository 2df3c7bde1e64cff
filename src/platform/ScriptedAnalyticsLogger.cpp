/*
 * Appends a copy of each event to a list that is never trimmed, and hands out names from a cursor
 * into it, so taking names leaves Events() complete.
 */
#include "platform/ScriptedAnalyticsLogger.h"

namespace mightmaze::platform {

void ScriptedAnalyticsLogger::LogEvent(std::string_view name,
                                       const std::vector<AnalyticsParam>& params) {
    m_Events.push_back({std::string(name), params});
}

std::vector<std::string> ScriptedAnalyticsLogger::TakeNewEventNames() {
    std::vector<std::string> names;
    for (; m_Taken < m_Events.size(); ++m_Taken) {
        names.push_back(m_Events[m_Taken].name);
    }
    return names;
}

}  // namespace mightmaze::platform
