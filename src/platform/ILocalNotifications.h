// The phone's local notification package: channels, notifications built and scheduled for a
// local time, the pending ones cancelled, and the shown ones cleared when the app was opened
// from one of them.
#pragma once

#include "platform/LocalDateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace mightmaze::platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;

    bool operator==(const NotificationChannel&) const = default;
};

// One notification as it is built before it is scheduled.
struct LocalNotification {
    std::string title;
    std::string body;
    // The channel the notification is shown in.
    std::string group;
    LocalDateTime deliveryTime;
    std::optional<int> badgeNumber;
    std::string smallIcon;
    std::string largeIcon;

    bool operator==(const LocalNotification&) const = default;
};

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;

    virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
    // A new, empty notification; none when the package cannot make one.
    virtual std::optional<LocalNotification> CreateNotification() = 0;
    virtual void ScheduleNotification(const LocalNotification& notification) = 0;
    virtual void CancelAllPendingNotifications() = 0;
    // The app was started by tapping one of its notifications.
    virtual bool OpenedFromNotification() const = 0;
    virtual void DismissAllDisplayedNotifications() = 0;
};

}  // namespace mightmaze::platform
