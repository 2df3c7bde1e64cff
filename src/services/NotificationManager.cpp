/*
 * Turns the configuration and the clock into a batch of dated notifications. Configure must come
 * before Start, which registers the channels and then starts the routine that refills the
 * schedule. For each coming day RemindersFor gives the kind and hours, FireTime builds the moment
 * from the shared `dateValue`, and the two SendNotification overloads pick a text and hand the
 * finished notification over. With no `manager`, nothing is registered or scheduled.
 */
#include "services/NotificationManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <array>
#include <exception>
#include <utility>

namespace mightmaze {

namespace {

// ReminderSlots holds a span of these hours, not a copy, so they must outlive the call: arrays
// local to RemindersFor would leave the span dangling.
constexpr std::array kFridayHours{18, 22};
constexpr std::array kWeekendHours{11, 15, 19, 22};
constexpr std::array kWeekdayHours{15, 20};

}  // namespace

ReminderSlots RemindersFor(platform::DayOfWeek day) {
    switch (day) {
        case platform::DayOfWeek::Friday:
            return {NotiType::Friday, kFridayHours};
        case platform::DayOfWeek::Saturday:
        case platform::DayOfWeek::Sunday:
            return {NotiType::Weekend, kWeekendHours};
        default:
            // Monday to Thursday send the weekend's texts too, as the game always has.
            return {NotiType::Weekend, kWeekdayHours};
    }
}

void NotificationManager::Configure(NotificationConfig config,
                                    platform::ILocalNotifications* notifications,
                                    platform::WallClock clock) {
    data = std::move(config);
    manager = notifications;
    m_Clock = std::move(clock);
}

void NotificationManager::Start() {
    // Channels go first, so that they are registered before a notification names one as its group.
    OnInitChannelNoti();
    OnInitNoti();
}

void NotificationManager::OnInitChannelNoti() {
    if (manager == nullptr) {
        return;
    }
    std::vector<platform::NotificationChannel> channels;
    for (const NotificationEntry& entry : data.entries) {
        channels.push_back({entry.channelId, entry.channelName, entry.channelDescription});
    }
    manager->Initialize(channels);
}

void NotificationManager::OnInitNoti() {
    ScheduleNotification();
    if (manager != nullptr && manager->OpenedFromNotification()) {
        manager->DismissAllDisplayedNotifications();
    }
}

void NotificationManager::ScheduleNotification() {
    StartCoroutine(ScheduleRoutine());
}

engine::Routine NotificationManager::ScheduleRoutine() {
    if (manager != nullptr) {
        // Reminders pending from an earlier launch must go before new ones are added, or the same
        // hours would be filled twice.
        manager->CancelAllPendingNotifications();
        const platform::LocalDateTime now = m_Clock ? m_Clock() : platform::LocalDateTime::Now();
        // Starting at 1 leaves today without reminders. Thirty days hold four weeks of 18
        // reminders (5 x 2 + 2 x 4) plus two days with 4 to 8 more, so 76 to 80 in all when both
        // kinds used have texts.
        for (int x = 1; x <= kScheduledDays; ++x) {
            dateValue = now.AddDays(x);
            const bool isNextMonth = dateValue.day <= now.day;
            const ReminderSlots slots = RemindersFor(dateValue.dayOfWeek());
            for (const int hour : slots.hours) {
                SendNotification(slots.kind, FireTime(hour, isNextMonth));
            }
        }
    }
    co_await engine::NextFrame{};
}

platform::LocalDateTime NotificationManager::FireTime(int hourTarget,
                                                      [[maybe_unused]] bool isNextMonth) const {
    // Works on a copy, so `dateValue` is unchanged for the day's other hours. An hour of 18 gives
    // 18:00:00 on that date.
    platform::LocalDateTime at = dateValue;
    at.hour = hourTarget;
    at.minute = 0;
    at.second = 0;
    return at;
}

void NotificationManager::SendNotification(NotiType notiType,
                                           const platform::LocalDateTime& fireTime) {
    const NotificationEntry* entry = data.Find(notiType);
    if (entry == nullptr) {
        return;
    }
    // The catch keeps one failing reminder from ending the loop in ScheduleRoutine, so the later
    // ones are still tried.
    try {
        if (entry->contents.empty()) {
            spdlog::error("Notification {}: the {} entry has no texts to pick from",
                          fireTime.ToText(), ToString(notiType));
            return;
        }
        const int size = static_cast<int>(entry->contents.size());
        // A valid index needs Range to leave `size` out: with three texts it may give 0 to 2.
        const NotiContent& content =
            entry->contents[static_cast<size_t>(engine().random().Range(0, size))];
        SendNotification(content.Tittle, content.Des, fireTime, std::nullopt, entry->channelId,
                         entry->smallIcon, entry->largeIcon);
    } catch (const std::exception& e) {
        spdlog::error("Notification {}: {}", fireTime.ToText(), e.what());
    }
}

void NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           const platform::LocalDateTime& deliveryTime,
                                           std::optional<int> badgeNumber,
                                           const std::string& channel, const std::string& smallIcon,
                                           const std::string& largeIcon) {
    if (manager == nullptr) {
        return;
    }
    std::optional<platform::LocalNotification> notification = manager->CreateNotification();
    if (!notification) {
        return;
    }
    notification->title = title;
    notification->body = body;
    notification->group = channel.empty() ? channelId : channel;
    notification->deliveryTime = deliveryTime;
    notification->smallIcon = smallIcon;
    notification->largeIcon = largeIcon;
    if (badgeNumber) {
        notification->badgeNumber = badgeNumber;
    }
    manager->ScheduleNotification(*notification);
}

}  // namespace mightmaze
