/*
 * Picks one implementation for each phone service from the options, then passes time to those that
 * need it. The constructor makes all choices, so later code sees only the interfaces; where a
 * concrete type is still needed, a raw pointer to the owned object is kept beside it, null when
 * another implementation was chosen. Advance uses those pointers to decide what to drive.
 */
#include "app/PlatformServices.h"

#include "platform/DesktopNetworkReachability.h"
#include "platform/FileRemoteConfigService.h"
#include "platform/ScriptedAdMediation.h"
#include "platform/ScriptedLocalNotifications.h"
#include "platform/ScriptedRemoteConfigService.h"

namespace mightmaze::app {

namespace {

// The desktop's stand-in for the attribution SDK's device id.
constexpr const char* kDesktopDeviceId = "desktop-device";

}  // namespace

// Members are initialised in the order the class declares them, so m_AttributionLoggers must stay
// declared before m_Attribution, which receives it here.
PlatformServices::PlatformServices(const PlatformOptions& options)
    : m_Attribution(m_AttributionLoggers, kDesktopDeviceId), m_Network(!options.offline) {
    m_AttributionLoggers.Add(m_AttributionRecorder);
    // Offline wins over the computer's network: with both set, no desktop reader is made and
    // reachability() falls back to m_Network, which starts offline.
    if (options.computerNetwork && !options.offline) {
        m_ComputerNetwork = std::make_unique<platform::DesktopNetworkReachability>();
    }
    if (options.dataDir) {
        m_AttributionFile.emplace(*options.dataDir / platform::kAttributionFileName);
        m_AttributionLoggers.Add(*m_AttributionFile);
        auto scheduleFile = std::make_unique<platform::DesktopLocalNotifications>(
            *options.dataDir / platform::kNotificationsFileName);
        // The pointer is taken before the move, which leaves scheduleFile empty.
        m_ScheduleFile = scheduleFile.get();
        m_Notifications = std::move(scheduleFile);
    } else {
        m_Notifications = std::make_unique<platform::ScriptedLocalNotifications>();
    }
    if (options.now) {
        // A given date is copied and stands still: every call returns the same moment, however
        // long the run lasts.
        m_Dates = [now = *options.now] { return now; };
    } else {
        m_Dates = platform::LocalDateTime::Now;
    }
    if (options.ads == PlatformOptions::Ads::House) {
        // The callback asks for the network each time it is called, so a change made during the
        // run counts. It captures this object, which must therefore stay at its address.
        auto house = std::make_unique<platform::HouseAdMediation>(
            options.adsFill, platform::HouseAdMediation::Timing{}, [this] {
                return reachability().Reachability() != platform::NetworkReachability::NotReachable;
            });
        m_House = house.get();
        m_Mediation = std::move(house);
    } else {
        platform::ScriptedAdMediation::Options instant;
        instant.instant = true;
        instant.fill = options.adsFill;
        m_Mediation = std::make_unique<platform::ScriptedAdMediation>(instant);
    }
    m_NativeAds.SetFill(options.adsFill);
    if (options.remoteConfig) {
        m_RemoteConfig = std::make_unique<platform::FileRemoteConfigService>(*options.remoteConfig,
                                                                             options.scripted);
    } else {
        // No file: every fetch ends as one without network would.
        auto none = std::make_unique<platform::ScriptedRemoteConfigService>();
        platform::FetchResult failed;
        failed.outcome = platform::FetchTaskOutcome::Faulted;
        failed.status = platform::LastFetchStatus::Failure;
        failed.reason = platform::FetchFailureReason::Error;
        failed.failureNote = "no remote settings file was given (--remote-config FILE)";
        none->CompleteFetch(failed);
        m_RemoteConfig = std::move(none);
    }
    if (options.scripted) {
        // The scripted clock starts at the real time and from there moves only through Advance.
        auto clock = std::make_unique<platform::ScriptedWallClock>(std::chrono::system_clock::now());
        m_ScriptedClock = clock.get();
        m_Clock = std::move(clock);
    } else {
        m_Clock = std::make_unique<platform::SystemWallClock>();
    }
}

void PlatformServices::Advance(double realSeconds) {
    if (m_House != nullptr) {
        m_House->Advance(realSeconds);
    }
    m_NativeAds.Deliver();
    if (m_ScheduleFile != nullptr) {
        m_ScheduleFile->Flush();
    }
    if (m_ScriptedClock != nullptr) {
        m_ScriptedClock->Advance(std::chrono::duration<double>(realSeconds));
    }
}

}  // namespace mightmaze::app
