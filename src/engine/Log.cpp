/*
 * Sends the default spdlog logger's lines to several sinks. InitLogging comes first, since it
 * installs the logger with a ring buffer of early lines, which LogToFile replays into the file and
 * then removes. LogCapture adds its own sink to the logger that is the default at that moment and
 * answers queries from copies of the lines gathered there.
 */
#include "engine/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace engine {

namespace {

// The lines logged before a log file is opened, kept to be written to it first (the window's
// opening lines come before the save folder is known).
constexpr size_t kEarlyLines = 64;

}  // namespace

void InitLogging(spdlog::level::level_enum level) {
    auto logger = spdlog::stderr_color_mt("mightmaze");
    logger->set_pattern("[%l] %v");
    // The ring buffer keeps messages raw, so it needs no pattern. After 70 early lines it holds
    // the last 64.
    logger->sinks().push_back(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kEarlyLines));
    spdlog::set_default_logger(logger);
    spdlog::set_level(level);
}

bool LogToFile(const std::filesystem::path& file) {
    try {
        std::filesystem::create_directories(file.parent_path());
        // Opened, truncating, before the ring buffer is touched: if this throws, the early lines
        // stay buffered for a later call.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        auto logger = spdlog::default_logger();
        auto& sinks = logger->sinks();
        for (auto at = sinks.begin(); at != sinks.end(); ++at) {
            if (auto early = std::dynamic_pointer_cast<spdlog::sinks::ringbuffer_sink_mt>(*at)) {
                // The lines come oldest first and bypass the logger, so the other sinks do not
                // show them twice; each keeps its original time.
                for (const auto& line : early->last_raw()) {
                    sink->log(line);
                }
                // Erasing invalidates the iterator, so the loop must end here.
                sinks.erase(at);
                break;
            }
        }
        sinks.push_back(std::move(sink));
        // A crash loses nothing written before it.
        logger->flush_on(spdlog::level::trace);
        return true;
    } catch (const std::exception& e) {
        spdlog::warn("The log file {} cannot be written: {}", file.string(), e.what());
        return false;
    }
}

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
    // The base sink calls this with mutex_ held, which is why Snapshot and Clear lock the same
    // mutex. The payload is only a view, so its text is copied.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        m_Lines.push_back({msg.level, std::string(msg.payload.begin(), msg.payload.end())});
    }
    void flush_() override {}

private:
    std::vector<LogLine> m_Lines;
};

LogCapture::LogCapture() : m_Sink(std::make_shared<Sink>()) {
    auto logger = spdlog::default_logger();
    m_PreviousLevel = logger->level();
    logger->sinks().push_back(m_Sink);
    // Lines below the configured level are captured too; the destructor puts the old level back.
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
