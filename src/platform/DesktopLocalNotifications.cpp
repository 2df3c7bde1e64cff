#include "platform/DesktopLocalNotifications.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <fstream>
#include <system_error>
#include <utility>

namespace mightmaze::platform {

namespace {

using Json = nlohmann::ordered_json;

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

}  // namespace

DesktopLocalNotifications::DesktopLocalNotifications(std::filesystem::path file)
    : m_Path(std::move(file)) {}

DesktopLocalNotifications::~DesktopLocalNotifications() {
    Flush();
}

void DesktopLocalNotifications::Initialize(const std::vector<NotificationChannel>& channels) {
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
    if (m_Changed) {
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
    // Written beside and renamed over, so that a reader never sees half a schedule.
    std::filesystem::path temporary = m_Path;
    temporary += ".tmp";
    std::error_code error;
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << root.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
        out.close();
        if (!out) {
            error = std::make_error_code(std::errc::io_error);
        }
    }
    if (!error) {
        std::filesystem::rename(temporary, m_Path, error);
    }
    if (error) {
        std::filesystem::remove(temporary, error);
        if (!m_FailureReported) {
            m_FailureReported = true;
            spdlog::error("The notification schedule cannot be written to {}", m_Path.string());
        }
    }
}

engine::Result<std::vector<LocalNotification>> DesktopLocalNotifications::ReadSchedule(
    const std::filesystem::path& file) {
    std::vector<LocalNotification> schedule;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return schedule;
    }
    std::ifstream in(file);
    Json root = Json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("pending") ||
        !root["pending"].is_array()) {
        return engine::Error{fmt::format("{} is not a notification schedule", file.string())};
    }
    for (const Json& entry : root["pending"]) {
        const auto text = [&](const char* key) {
            const auto found = entry.find(key);
            return found != entry.end() && found->is_string() ? found->get<std::string>()
                                                              : std::string();
        };
        const auto at = LocalDateTime::Parse(text("deliveryTime"));
        if (!entry.is_object() || !at) {
            return engine::Error{
                fmt::format("{}: an entry without a delivery time", file.string())};
        }
        LocalNotification notification;
        notification.deliveryTime = *at;
        notification.title = text("title");
        notification.body = text("body");
        notification.group = text("group");
        notification.smallIcon = text("smallIcon");
        notification.largeIcon = text("largeIcon");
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
