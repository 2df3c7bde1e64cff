// Local notifications kept in memory, for tests and headless runs: what was scheduled, the
// channels, and switches for the package refusing to build a notification or the app having been
// opened from one.
#pragma once

#include "platform/ILocalNotifications.h"

namespace mightmaze::platform {

class ScriptedLocalNotifications final : public ILocalNotifications {
public:
    void Initialize(const std::vector<NotificationChannel>& channels) override {
        m_Channels = channels;
    }
    std::optional<LocalNotification> CreateNotification() override {
        if (!m_CanCreate) {
            return std::nullopt;
        }
        return LocalNotification{};
    }
    void ScheduleNotification(const LocalNotification& notification) override {
        m_Pending.push_back(notification);
    }
    void CancelAllPendingNotifications() override { m_Pending.clear(); }
    bool OpenedFromNotification() const override { return m_OpenedFromNotification; }
    void DismissAllDisplayedNotifications() override { ++m_Dismissals; }

    const std::vector<NotificationChannel>& channels() const { return m_Channels; }
    const std::vector<LocalNotification>& pending() const { return m_Pending; }
    int dismissals() const { return m_Dismissals; }
    void SetCanCreate(bool canCreate) { m_CanCreate = canCreate; }
    void SetOpenedFromNotification(bool opened) { m_OpenedFromNotification = opened; }

private:
    std::vector<NotificationChannel> m_Channels;
    std::vector<LocalNotification> m_Pending;
    int m_Dismissals = 0;
    bool m_CanCreate = true;
    bool m_OpenedFromNotification = false;
};

}  // namespace mightmaze::platform
