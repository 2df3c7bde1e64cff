// The phone services of one run, chosen once: house ads (desktop) or instant ads (the default
// for in-process tests, where every ad plays out at once), the attribution reports, the remote
// configuration file, the network state, the phone bridge, the store review, the reminder
// notifications and the wall clock. The scene's components get them by pointer; this object owns
// them and must outlive the scene.
#pragma once

#include "platform/AdMediationStandIn.h"
#include "platform/AnalyticsAttribution.h"
#include "platform/DesktopLocalNotifications.h"
#include "platform/DesktopPhoneBridge.h"
#include "platform/HouseAdMediation.h"
#include "platform/HouseNativeAdSdk.h"
#include "platform/ILocalNotifications.h"
#include "platform/INetworkReachability.h"
#include "platform/IRemoteConfigService.h"
#include "platform/IStoreReview.h"
#include "platform/IWallClock.h"
#include "platform/JsonLinesAnalyticsLogger.h"
#include "platform/LocalDateTime.h"
#include "platform/ScriptedAnalyticsLogger.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace mightmaze::app {

struct PlatformOptions {
    enum class Ads { Instant, House };
    Ads ads = Ads::Instant;
    // Whether ad loads fill.
    bool adsFill = true;
    // The remote configuration file; none: every fetch fails, as without network.
    std::optional<std::filesystem::path> remoteConfig;
    bool offline = false;
    // The window played by hand reads the computer's network; every other run reads a scripted
    // one (online unless `offline`, set by the driver's `net on|off`), so that tests and bots
    // never depend on the machine.
    bool computerNetwork = false;
    // Where attribution.jsonl and the pending reminders are kept; none: only in memory.
    std::optional<std::filesystem::path> dataDir;
    // The local date and time the reminders count from (`--now`); none: the computer's.
    std::optional<platform::LocalDateTime> now;
    // Fixed-step runs: the wall clock moves only with the game and the script's pauses, and the
    // remote values arrive on the first frame.
    bool scripted = true;
};

class PlatformServices {
public:
    explicit PlatformServices(const PlatformOptions& options);

    platform::IAdMediation& mediation() { return *m_Mediation; }
    // The house ads, when this run uses them.
    platform::HouseAdMediation* houseAds() { return m_House; }
    // What the ad SDK of this run has been asked and shows (house or instant ads alike).
    platform::AdMediationStandIn& adStandIn() { return *m_Mediation; }
    platform::HouseNativeAdSdk& nativeAds() { return m_NativeAds; }
    platform::IAttribution& attribution() { return m_Attribution; }
    platform::ScriptedAnalyticsLogger& attributionRecorder() { return m_AttributionRecorder; }
    platform::IRemoteConfigService& remoteConfig() { return *m_RemoteConfig; }
    // The network the game reads: the computer's, or the scripted one.
    platform::INetworkReachability& reachability() {
        return m_ComputerNetwork ? *m_ComputerNetwork : m_Network;
    }
    // The scripted network the driver's `net on|off` sets (not read by a window played by hand).
    platform::ScriptedNetworkReachability& network() { return m_Network; }
    platform::DesktopPhoneBridge& bridge() { return m_Bridge; }
    platform::DesktopStoreReview& review() { return m_Review; }
    platform::ILocalNotifications& notifications() { return *m_Notifications; }
    // The local date the reminders count days from.
    const platform::WallClock& dates() const { return m_Dates; }
    const platform::IWallClock& clock() const { return *m_Clock; }
    // Scripted runs only: the clock the driver moves.
    platform::ScriptedWallClock* scriptedClock() { return m_ScriptedClock; }

    // Lets `realSeconds` pass for the services that keep time (house ad loads and countdowns,
    // the native ads' answers, the scripted clock), and writes the reminders' file when the
    // schedule changed.
    void Advance(double realSeconds);

private:
    std::unique_ptr<platform::AdMediationStandIn> m_Mediation;
    platform::HouseAdMediation* m_House = nullptr;
    platform::HouseNativeAdSdk m_NativeAds{true, true};
    platform::ScriptedAnalyticsLogger m_AttributionRecorder;
    std::optional<platform::JsonLinesAnalyticsLogger> m_AttributionFile;
    platform::AnalyticsFanOut m_AttributionLoggers;
    platform::AnalyticsAttribution m_Attribution;
    std::unique_ptr<platform::IRemoteConfigService> m_RemoteConfig;
    platform::ScriptedNetworkReachability m_Network;
    std::unique_ptr<platform::INetworkReachability> m_ComputerNetwork;
    platform::DesktopPhoneBridge m_Bridge;
    platform::DesktopStoreReview m_Review;
    std::unique_ptr<platform::ILocalNotifications> m_Notifications;
    // The same object as m_Notifications when the schedule is kept in the data folder.
    platform::DesktopLocalNotifications* m_ScheduleFile = nullptr;
    platform::WallClock m_Dates;
    std::unique_ptr<platform::IWallClock> m_Clock;
    platform::ScriptedWallClock* m_ScriptedClock = nullptr;
};

}  // namespace mightmaze::app
