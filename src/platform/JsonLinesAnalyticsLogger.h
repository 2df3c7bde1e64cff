// The desktop analytics logger: appends one JSON object per event to a file in the data folder
// ({"time": UTC time, "event": name, "params": {...}}), flushed at every event. A file that
// cannot be written is reported once in the log; the game goes on and later events retry.
#pragma once

#include "platform/IAnalyticsLogger.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace mightmaze::platform {

// The file's name beside the save file.
inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

class JsonLinesAnalyticsLogger final : public IAnalyticsLogger {
public:
    using IAnalyticsLogger::LogEvent;

    explicit JsonLinesAnalyticsLogger(std::filesystem::path file);

    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override;

    const std::filesystem::path& path() const { return m_Path; }
    // Events that could not be written.
    size_t lostEvents() const { return m_LostEvents; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool Open(std::string& why);
    bool Append(const std::string& line, std::string& why);
    void ReportFailure(const std::string& why);

    std::filesystem::path m_Path;
    std::unique_ptr<std::FILE, FileCloser> m_File;
    // Set when the file may end inside a line (an earlier crash or a failed write), so that the
    // next event starts on a line of its own.
    bool m_NeedsNewline = false;
    bool m_FailureReported = false;
    size_t m_LostEvents = 0;
};

}  // namespace mightmaze::platform
