// Logging for the whole game: everything goes through spdlog's default logger, so a line logged
// by any layer can be read back by tests through LogCapture.
#pragma once

#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Sets up the default logger: stderr, and the given level.
void InitLogging(spdlog::level::level_enum level = spdlog::level::info);

// Also writes every line logged from now on, with its time, to `file` (started afresh each
// run), so that a player can attach it to a bug report. False (and a warning on the other
// sinks) when the file cannot be written.
bool LogToFile(const std::filesystem::path& file);

// Text from outside (a remote setting, a saved value, a file's contents) as a log line may show
// it, between quotes of the caller's: with control characters escaped ("\n", "\u0000") and
// bytes that are not UTF-8 written as "\xff", so that it can neither forge a line nor put NUL or
// broken text in the log; cut after `maxLength` characters of the text, with "...".
std::string EscapeForLog(std::string_view text, std::size_t maxLength = 60);

struct LogLine {
    spdlog::level::level_enum level;
    std::string text;
};

// Records every line logged through the default logger while it lives (tests read what was
// logged, for instance the error "Skin is exist!"). Lines still go to the other sinks.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // True when a line with exactly this text was logged at this level.
    bool Has(spdlog::level::level_enum level, const std::string& text) const;
    // True when some line at this level contains the fragment.
    bool HasFragment(spdlog::level::level_enum level, const std::string& fragment) const;
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> m_Sink;
    spdlog::level::level_enum m_PreviousLevel;
};

}  // namespace engine
