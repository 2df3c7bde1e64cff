// The desktop analytics logger: appends one JSON object per event to a file in the data folder
// ({"time": UTC time, "event": name, "params": {...}}), flushed at every event. A file that
// cannot be written is reported once in the log; the game goes on and later events retry. The
// file is bounded: once an event would take it past its size limit, it is renamed to
// "<name>.1" (replacing the one before) and a new file is started, so that the two never hold
// much more than twice the limit however long the game is played.
#pragma once

#include "platform/IAnalyticsLogger.h"

#include <cstdint>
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

    // Some tens of thousands of events: weeks of play.
    static constexpr std::uintmax_t kDefaultMaxBytes = 4u * 1024u * 1024u;

    explicit JsonLinesAnalyticsLogger(std::filesystem::path file,
                                      std::uintmax_t maxBytes = kDefaultMaxBytes);

    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override;

    const std::filesystem::path& path() const { return m_Path; }
    // Where the file goes when it is full.
    std::filesystem::path rotatedPath() const;
    // Events that could not be written.
    size_t lostEvents() const { return m_LostEvents; }
    // Times the file was set aside.
    size_t rotations() const { return m_Rotations; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool Open(std::string& why);
    bool Append(const std::string& line, std::string& why);
    // Sets the full file aside and opens a new one.
    void Rotate();
    void ReportFailure(const std::string& why);

    std::filesystem::path m_Path;
    std::uintmax_t m_MaxBytes;
    // The open file's size.
    std::uintmax_t m_Size = 0;
    std::unique_ptr<std::FILE, FileCloser> m_File;
    // Set when the file may end inside a line (an earlier crash or a failed write), so that the
    // next event starts on a line of its own.
    bool m_NeedsNewline = false;
    bool m_FailureReported = false;
    size_t m_LostEvents = 0;
    size_t m_Rotations = 0;
};

}  // namespace mightmaze::platform
