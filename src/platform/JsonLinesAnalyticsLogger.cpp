/*
 * Appends each analytics event to a file as one line of JSON and sets the file aside under a
 * second name when the next line would take it past the size limit. The file is opened at the
 * first event and stays open until a rotation or a failed write closes it; the following open
 * measures it afresh. An event that cannot be written is counted as lost and not tried again.
 */
#include "platform/JsonLinesAnalyticsLogger.h"

#include "engine/Log.h"
#include "engine/TextFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

namespace mightmaze::platform {

namespace {

using Json = nlohmann::ordered_json;

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder of the whole count is the part of the second: 1700000000123 ms gives 123.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

Json ToJson(const AnalyticsValue& value) {
    // The visit passes on the type held, so a switch stays true or false and a number is not
    // turned into text.
    return std::visit([](const auto& v) { return Json(v); }, value);
}

std::string Line(std::string_view name, const std::vector<AnalyticsParam>& params) {
    Json line;
    line["time"] = UtcNow();
    line["event"] = std::string(name);
    Json object = Json::object();
    for (const AnalyticsParam& param : params) {
        // A key given twice keeps its first place but takes the last value.
        object[param.key] = ToJson(param.value);
    }
    line["params"] = std::move(object);
    // Text that is not UTF-8 is written with replacement characters rather than refused.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

JsonLinesAnalyticsLogger::JsonLinesAnalyticsLogger(std::filesystem::path file,
                                                   std::uintmax_t maxBytes)
    : m_Path(std::move(file)), m_MaxBytes(maxBytes) {}

std::filesystem::path JsonLinesAnalyticsLogger::rotatedPath() const {
    // Appending to the path's text keeps the full file name: events.jsonl becomes events.jsonl.1.
    std::filesystem::path rotated = m_Path;
    rotated += ".1";
    return rotated;
}

void JsonLinesAnalyticsLogger::LogEvent(std::string_view name,
                                        const std::vector<AnalyticsParam>& params) {
    std::string why;
    const std::string line = Line(name, params);
    bool open = m_File || Open(why);
    // With a limit of 100 bytes and 80 in the file, a line of 20 still fits and one of 21 rotates.
    // An empty file is never rotated, so a line longer than the limit is still written.
    if (open && m_Size > 0 && m_Size + line.size() > m_MaxBytes) {
        Rotate();
        // Rotate leaves the file closed whether or not the rename worked, so this opens either a
        // new file or the full one again.
        open = Open(why);
    }
    if (open && Append(line, why)) {
        if (m_FailureReported) {
            spdlog::info("Analytics events are written to {} again ({} were lost)", m_Path.string(),
                         m_LostEvents);
            m_FailureReported = false;
        }
        return;
    }
    ++m_LostEvents;
    ReportFailure(why);
}

bool JsonLinesAnalyticsLogger::Open(std::string& why) {
    std::error_code error;
    if (m_Path.has_parent_path()) {
        // The error is not looked at here: without the folder the open below fails and supplies
        // the reason.
        std::filesystem::create_directories(m_Path.parent_path(), error);
    }
    auto opened = engine::OpenFileForWriting(m_Path, engine::WriteMode::Append);
    if (!opened) {
        why = "it " + opened.error();
        return false;
    }
    std::FILE* file = opened->get();
    m_File.reset(opened->release());
    // A file that does not end with a line break was cut inside a line.
    m_NeedsNewline = false;
    // The seek fails on an empty file, which therefore needs no line break first.
    if (std::fseek(file, -1, SEEK_END) == 0) {
        m_NeedsNewline = std::fgetc(file) != '\n';
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    m_Size = size > 0 ? static_cast<std::uintmax_t>(size) : 0;
    return true;
}

void JsonLinesAnalyticsLogger::Rotate() {
    // Closed before the rename, or later lines would follow the old file to its new name.
    m_File.reset();
    std::error_code error;
    // Replaces an earlier set-aside file, so only one is kept.
    std::filesystem::rename(m_Path, rotatedPath(), error);
    if (error) {
        // The events go on into the full file rather than being lost.
        spdlog::error("Analytics: {} cannot be set aside as {} ({}); it grows past {} bytes",
                      m_Path.string(), rotatedPath().string(), error.message(), m_MaxBytes);
        return;
    }
    ++m_Rotations;
    spdlog::info("Analytics: {} reached {} bytes; it is kept as {} and a new file is started",
                 m_Path.string(), m_Size, rotatedPath().string());
}

bool JsonLinesAnalyticsLogger::Append(const std::string& line, std::string& why) {
    std::FILE* file = m_File.get();
    // Append mode writes at the end whatever the position; the seek makes the switch from
    // reading (in Open) to writing valid.
    std::fseek(file, 0, SEEK_END);
    const std::string text = m_NeedsNewline ? "\n" + line : line;
    // The flush brings out a write error now, while this event can still be counted as lost.
    const bool written =
        std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    if (written) {
        m_NeedsNewline = false;
        m_Size += text.size();
        return true;
    }
    // Read before the file is closed, as closing may change errno.
    why = std::strerror(errno);
    // Part of the line may be in the file; the file is opened again for the next event.
    m_NeedsNewline = true;
    m_File.reset();
    return false;
}

void JsonLinesAnalyticsLogger::ReportFailure(const std::string& why) {
    // One message per run of failures; LogEvent clears the flag at the next line that is written.
    if (m_FailureReported) {
        return;
    }
    m_FailureReported = true;
    spdlog::error("Analytics events cannot be written to {} ({}); the game goes on without them",
                  m_Path.string(), why);
}

}  // namespace mightmaze::platform
