// The desktop's local notifications: a computer shows none, so the pending schedule is kept in a
// JSON file in the data folder, where `mightmaze --notifications` reads it. The file is rewritten
// whole by Flush() when the schedule changed since the last write (the owner flushes once a
// frame, and the destructor flushes what is left), so that a month of reminders scheduled one by
// one is one write, not one per reminder. A file that cannot be written is reported once; the
// game goes on.
#pragma once

#include "engine/Result.h"
#include "platform/ILocalNotifications.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace mightmaze::platform {

// The file's name beside the save file.
inline constexpr const char* kNotificationsFileName = "notifications.json";

class DesktopLocalNotifications final : public ILocalNotifications {
public:
    // A month of reminders takes some tens of KB; a larger file is none the game wrote.
    static constexpr std::uintmax_t kMaxScheduleBytes = 1024 * 1024;

    // Starts with the schedule kept in `file` pending (none when it cannot be read, logged);
    // without a file, with none pending, and nothing is read or written.
    explicit DesktopLocalNotifications(std::optional<std::filesystem::path> file);
    ~DesktopLocalNotifications() override;
    DesktopLocalNotifications(const DesktopLocalNotifications&) = delete;
    DesktopLocalNotifications& operator=(const DesktopLocalNotifications&) = delete;

    void Initialize(const std::vector<NotificationChannel>& channels) override;
    std::optional<LocalNotification> CreateNotification() override { return LocalNotification{}; }
    void ScheduleNotification(const LocalNotification& notification) override;
    void CancelAllPendingNotifications() override;
    // A computer starts the game by itself, never from a notification.
    bool OpenedFromNotification() const override { return false; }
    void DismissAllDisplayedNotifications() override {}

    const std::vector<LocalNotification>& pending() const { return m_Pending; }

    // Writes the schedule when it changed since the last write.
    void Flush();

    // The schedule stored in `file`: empty when there is none, an error when it cannot be read.
    static engine::Result<std::vector<LocalNotification>> ReadSchedule(
        const std::filesystem::path& file);
    // One line per notification: "YYYY-MM-DD HH:MM<TAB>title<TAB>body<TAB>channel", tabs and
    // line breaks inside the texts written as spaces.
    static std::string FormatLine(const LocalNotification& notification);

private:
    void Write();

    std::optional<std::filesystem::path> m_Path;
    std::vector<NotificationChannel> m_Channels;
    std::vector<LocalNotification> m_Pending;
    bool m_Changed = false;
    bool m_FailureReported = false;
};

}  // namespace mightmaze::platform
