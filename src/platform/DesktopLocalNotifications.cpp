/*
 * Holds the pending reminders in memory and mirrors them to a JSON file. The constructor reads the
 * file into m_Pending, scheduling and cancelling alter the list and set m_Changed, and Flush acts
 * on that flag by having Write store channels and reminders together. ReadSchedule takes back the
 * reminders alone, so the channels have to come from Initialize in each run.
 */
#include "platform/DesktopLocalNotifications.h"

#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/TextFile.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <system_error>
#include <utility>

namespace mightmaze::platform {

namespace {

using Json = nlohmann::ordered_json;

std::string OneLine(std::string text) {
    // Going byte by byte is enough for UTF-8, whose multi-byte characters contain none of these
    // three codes. A "\r\n" becomes two spaces, so the length stays the same.
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

}  // namespace

DesktopLocalNotifications::DesktopLocalNotifications(std::optional<std::filesystem::path> file)
    : m_Path(std::move(file)) {
    if (!m_Path) {
        return;
    }
    // A phone keeps its pending notifications between launches, and so does this file: the
    // game's cancel-all then meets the reminders of the last launch.
    auto kept = ReadSchedule(*m_Path);
    if (kept) {
        // m_Changed stays false here, so a run that neither schedules nor cancels leaves the file
        // as it was.
        m_Pending = std::move(kept.value());
    } else {
        spdlog::warn("{}; no reminders are pending", kept.error());
    }
}

DesktopLocalNotifications::~DesktopLocalNotifications() {
    Flush();
}

void DesktopLocalNotifications::Initialize(const std::vector<NotificationChannel>& channels) {
    // Leaves m_Changed alone: new channels reach the file with the next change of the schedule.
    m_Channels = channels;
}

void DesktopLocalNotifications::ScheduleNotification(const LocalNotification& notification) {
    m_Pending.push_back(notification);
    m_Changed = true;
}

void DesktopLocalNotifications::CancelAllPendingNotifications() {
    m_Pending.clear();
    m_Changed = true;
}

void DesktopLocalNotifications::Flush() {
    if (m_Changed && m_Path) {
        // Cleared before the write, so a failed write is not tried again on the next call but
        // after the next change.
        m_Changed = false;
        Write();
    }
}

void DesktopLocalNotifications::Write() {
    Json channels = Json::array();
    for (const NotificationChannel& channel : m_Channels) {
        channels.push_back(
            {{"id", channel.id}, {"name", channel.name}, {"description", channel.description}});
    }
    // An empty Json would be written as null when nothing is added, and ReadSchedule rejects a
    // "pending" that is no array.
    Json pending = Json::array();
    for (const LocalNotification& notification : m_Pending) {
        Json entry{{"deliveryTime", notification.deliveryTime.ToText()},
                   {"title", notification.title},
                   {"body", notification.body},
                   {"group", notification.group},
                   {"smallIcon", notification.smallIcon},
                   {"largeIcon", notification.largeIcon}};
        if (notification.badgeNumber) {
            entry["badgeNumber"] = *notification.badgeNumber;
        }
        pending.push_back(std::move(entry));
    }
    const Json root{{"channels", std::move(channels)}, {"pending", std::move(pending)}};
    // The replace handler puts U+FFFD in place of invalid UTF-8 in a text; dump would otherwise
    // throw, and this also runs from the destructor.
    auto written = engine::ReplaceFile(
        *m_Path, root.dump(2, ' ', false, Json::error_handler_t::replace) + '\n');
    if (!written && !m_FailureReported) {
        m_FailureReported = true;
        spdlog::error("The notification schedule cannot be kept: {}", written.error());
    }
}

engine::Result<std::vector<LocalNotification>> DesktopLocalNotifications::ReadSchedule(
    const std::filesystem::path& file) {
    std::vector<LocalNotification> schedule;
    std::error_code error;
    // symlink_status looks at the link itself, so a link to a missing target does not pass for an
    // absent file and goes on to ReadRegularFile.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
        return schedule;
    }
    auto text = engine::ReadRegularFile(file, kMaxScheduleBytes);
    if (!text) {
        return engine::Error{
            fmt::format("the notification schedule {} {}", file.string(), text.error())};
    }
    auto parsed = engine::ParseJson(*text);
    if (!parsed) {
        return engine::Error{
            fmt::format("the notification schedule {} {}", file.string(), parsed.error())};
    }
    const nlohmann::json& root = *parsed;
    // The order matters: operator[] on a const object needs the key to exist, so contains comes
    // first.
    if (!root.is_object() || !root.contains("pending") || !root["pending"].is_array()) {
        return engine::Error{fmt::format("{} is not a notification schedule", file.string())};
    }
    for (const nlohmann::json& entry : root["pending"]) {
        // Gives an empty string for a missing or non-text field. On an entry that is no object,
        // find returns end(), so this may run before the is_object check below.
        const auto field = [&](const char* key) {
            const auto found = entry.find(key);
            return found != entry.end() && found->is_string() ? found->get<std::string>()
                                                              : std::string();
        };
        const auto at = LocalDateTime::Parse(field("deliveryTime"));
        // One bad entry fails the whole file, and the constructor then starts with nothing
        // pending.
        if (!entry.is_object() || !at) {
            return engine::Error{
                fmt::format("{}: an entry without a delivery time", file.string())};
        }
        LocalNotification notification;
        notification.deliveryTime = *at;
        notification.title = field("title");
        notification.body = field("body");
        notification.group = field("group");
        notification.smallIcon = field("smallIcon");
        notification.largeIcon = field("largeIcon");
        if (const auto badge = entry.find("badgeNumber");
            badge != entry.end() && badge->is_number_integer()) {
            notification.badgeNumber = badge->get<int>();
        }
        schedule.push_back(std::move(notification));
    }
    return schedule;
}

std::string DesktopLocalNotifications::FormatLine(const LocalNotification& notification) {
    return fmt::format("{}\t{}\t{}\t{}", notification.deliveryTime.ToMinuteText(),
                       OneLine(notification.title), OneLine(notification.body),
                       OneLine(notification.group));
}

}  // namespace mightmaze::platform
