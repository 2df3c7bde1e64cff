/*
 * Sets up the default spdlog logger and edits its list of sinks during the run. InitLogging comes
 * first, because it replaces the default logger: a sink added earlier would stay on the old one.
 * Its ring buffer holds early lines until LogToFile replays them into the file and drops the
 * buffer, while LogCapture adds a sink of its own for as long as it lives. The list of sinks has
 * no lock, so these steps must not overlap with logging on another thread.
 */
#include "engine/Log.h"

#include "engine/TextFile.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace engine {

namespace {

// The lines logged before a log file is opened, kept to be written to it first (the window's
// opening lines come before the save folder is known).
constexpr size_t kEarlyLines = 64;

// The log file, opened by the game's own opener so that a FIFO or a device in its place is
// refused rather than waited on.
class FileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit FileSink(UniqueFile file) : m_File(std::move(file)) {}

protected:
    // The base class holds its mutex around this call, so no lock is taken here. Writing by size
    // keeps a NUL inside a line from cutting it short.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t formatted;
        formatter_->format(msg, formatted);
        std::fwrite(formatted.data(), 1, formatted.size(), m_File.get());
    }
    void flush_() override { std::fflush(m_File.get()); }

private:
    UniqueFile m_File;
};

}  // namespace

// Walks the text one UTF-8 sequence at a time. The limit counts bytes read, not characters
// written, and a sequence that starts before it is copied whole. With a limit of 2, "a", a newline
// and "b" come out as a\n...
std::string EscapeForLog(std::string_view text, std::size_t maxLength) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size() && at < maxLength) {
        const auto c = static_cast<unsigned char>(text[at]);
        // The length of the UTF-8 sequence that starts here, or 0 when none does.
        std::size_t length = 0;
        // Bytes 80 to c1 and f5 to ff match no branch: they are continuation bytes, or could only
        // begin an overlong or out-of-range form.
        if (c < 0x80) {
            length = 1;
        } else if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
        }
        bool valid = length > 0 && at + length <= text.size();
        for (std::size_t i = 1; valid && i < length; ++i) {
            valid = (static_cast<unsigned char>(text[at + i]) & 0xc0) == 0x80;
        }
        if (valid && length >= 3) {
            const auto second = static_cast<unsigned char>(text[at + 1]);
            // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
            valid = !(c == 0xe0 && second < 0xa0) && !(c == 0xed && second >= 0xa0) &&
                    !(c == 0xf0 && second < 0x90) && !(c == 0xf4 && second >= 0x90);
        }
        if (!valid) {
            // Only one byte is consumed, so decoding resumes at the very next one: e2 41 gives
            // \xe2 and then A.
            out += fmt::format("\\x{:02x}", c);
            ++at;
        } else if (c == 0xc2 && static_cast<unsigned char>(text[at + 1]) < 0xa0) {
            // The second set of control characters, which terminals obey as well.
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[at + 1]));
            at += 2;
        } else if (c == '\n') {
            out += "\\n";
            ++at;
        } else if (c == '\r') {
            out += "\\r";
            ++at;
        } else if (c == '\t') {
            out += "\\t";
            ++at;
        } else if (c < 0x20 || c == 0x7f) {
            out += fmt::format("\\u{:04x}", c);
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    if (at < text.size()) {
        out += "...";
    }
    return out;
}

// Call once: spdlog throws when a second logger is registered under the same name.
void InitLogging(spdlog::level::level_enum level) {
    auto logger = spdlog::stderr_color_mt("mightmaze");
    logger->set_pattern("[%l] %v");
    // Once full, the buffer drops its oldest line, so only the latest 64 wait for the file.
    logger->sinks().push_back(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kEarlyLines));
    spdlog::set_default_logger(logger);
    spdlog::set_level(level);
}

bool LogToFile(const std::filesystem::path& file) {
    std::error_code ignored;
    // A failure here is left for the opening below to report.
    std::filesystem::create_directories(file.parent_path(), ignored);
    auto opened = OpenFileForWriting(file, WriteMode::Replace);
    if (!opened) {
        spdlog::warn("The log file {} cannot be written: it {}", file.string(), opened.error());
        return false;
    }
    auto sink = std::make_shared<FileSink>(std::move(opened.value()));
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    auto logger = spdlog::default_logger();
    auto& sinks = logger->sinks();
    for (auto at = sinks.begin(); at != sinks.end(); ++at) {
        if (auto early = std::dynamic_pointer_cast<spdlog::sinks::ringbuffer_sink_mt>(*at)) {
            for (const auto& line : early->last_raw()) {
                // Goes straight to the new sink, so that the other sinks do not show the line
                // twice.
                sink->log(line);
            }
            sinks.erase(at);
            break;
        }
    }
    sinks.push_back(std::move(sink));
    // A crash loses nothing written before it.
    logger->flush_on(spdlog::level::trace);
    return true;
}

// Logging and reading share the base class's mutex: it is already held when sink_it_ runs, while
// Snapshot and Clear take it themselves.
class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogLine> Snapshot() {
        std::lock_guard<std::mutex> lock(mutex_);
        return m_Lines;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        m_Lines.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is a view valid only during the call, so the text is copied.
        m_Lines.push_back({msg.level, std::string(msg.payload.begin(), msg.payload.end())});
    }
    void flush_() override {}

private:
    std::vector<LogLine> m_Lines;
};

// Lowers the level to trace so that lines normally filtered out are recorded too. Captures that
// overlap must end in reverse order for the right level to return.
LogCapture::LogCapture() : m_Sink(std::make_shared<Sink>()) {
    auto logger = spdlog::default_logger();
    m_PreviousLevel = logger->level();
    logger->sinks().push_back(m_Sink);
    logger->set_level(spdlog::level::trace);
}

LogCapture::~LogCapture() {
    auto logger = spdlog::default_logger();
    auto& sinks = logger->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_Sink), sinks.end());
    logger->set_level(m_PreviousLevel);
}

std::vector<LogLine> LogCapture::Lines() const { return m_Sink->Snapshot(); }

bool LogCapture::Has(spdlog::level::level_enum level, const std::string& text) const {
    auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

bool LogCapture::HasFragment(spdlog::level::level_enum level, const std::string& fragment) const {
    auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

void LogCapture::Clear() { m_Sink->Clear(); }

}  // namespace engine
