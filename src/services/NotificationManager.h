// Rebuilds the reminder notifications at every launch: on its first frame it registers the
// configured channels, cancels what is pending and schedules the next 30 days (two reminders on
// each weekday, four on each weekend day), each with a text picked at random for its kind of day.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/ILocalNotifications.h"
#include "platform/LocalDateTime.h"
#include "services/NotificationData.h"

#include <optional>
#include <span>
#include <string>

namespace mightmaze {

// The reminders of one day of the week: the kind of day whose texts are sent, and the local
// hours, in order.
struct ReminderSlots {
    NotiType kind;
    std::span<const int> hours;
};
ReminderSlots RemindersFor(platform::DayOfWeek day);

class NotificationManager : public engine::Component {
public:
    // How many days ahead the schedule reaches, counted from the day after today.
    static constexpr int kScheduledDays = 30;

    // Configured by the scene: the asset, the notification package (must outlive the
    // component) and the wall clock the days are counted from.
    void Configure(NotificationConfig config, platform::ILocalNotifications* manager,
                   platform::WallClock clock);

    // Starts the schedule routine; then, when the app was opened from a notification, clears
    // the notifications shown on the phone.
    void OnInitNoti();
    // Starts the schedule routine again.
    void ScheduleNotification();
    // One notification of that kind of day at `fireTime`, its text picked at random; nothing
    // when the kind has no entry. A fault is logged and that notification skipped.
    void SendNotification(NotiType notiType, const platform::LocalDateTime& fireTime);
    // One notification from its parts; an empty `channel` uses the field `channelId`.
    void SendNotification(const std::string& title, const std::string& body,
                          const platform::LocalDateTime& deliveryTime,
                          std::optional<int> badgeNumber, const std::string& channel,
                          const std::string& smallIcon, const std::string& largeIcon);
    // `hourTarget`:00:00 on the day being scheduled. `isNextMonth` says that day lies in a later
    // month than today; the date already carries its month, so only the hour is set here.
    platform::LocalDateTime FireTime(int hourTarget, bool isNextMonth) const;

    // The channel used when an entry gives none.
    std::string channelId = "default_channel";

protected:
    void Start() override;

private:
    void OnInitChannelNoti();
    engine::Routine ScheduleRoutine();

    NotificationConfig data;
    platform::ILocalNotifications* manager = nullptr;
    platform::WallClock m_Clock;
    // The day being scheduled.
    platform::LocalDateTime dateValue;
};

}  // namespace mightmaze
