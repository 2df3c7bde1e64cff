#include "app/PlatformServices.h"

#include "platform/DesktopNetworkReachability.h"
#include "platform/ScriptedAdMediation.h"

namespace mightmaze::app {

namespace {

// The desktop's stand-in for the attribution SDK's device id.
constexpr const char* kDesktopDeviceId = "desktop-device";

}  // namespace

PlatformServices::PlatformServices(const PlatformOptions& options)
    : m_Attribution(m_AttributionLoggers, kDesktopDeviceId),
      m_RemoteConfig(options.remoteConfig, options.scripted),
      m_Network(!options.offline),
      m_Notifications(options.dataDir ? std::optional(*options.dataDir /
                                                      platform::kNotificationsFileName)
                                      : std::nullopt) {
    // Scripted doubles only where the driver needs one: the attribution recorder, which the state
    // line reads; the network's reachability, which `net on|off` sets (every run but the window
    // played by hand); the instant ads of in-process tests (the binary always shows house ads);
    // and the wall clock of fixed-step runs, which the script's pauses move.
    m_AttributionLoggers.Add(m_AttributionRecorder);
    if (options.computerNetwork && !options.offline) {
        m_ComputerNetwork = std::make_unique<platform::DesktopNetworkReachability>();
    }
    if (options.dataDir) {
        m_AttributionFile.emplace(*options.dataDir / platform::kAttributionFileName);
        m_AttributionLoggers.Add(*m_AttributionFile);
    }
    if (options.now) {
        m_Dates = [now = *options.now] { return now; };
    } else {
        m_Dates = platform::LocalDateTime::Now;
    }
    if (options.ads == PlatformOptions::Ads::House) {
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
    if (options.scripted) {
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
    m_Notifications.Flush();
    if (m_ScriptedClock != nullptr) {
        m_ScriptedClock->Advance(std::chrono::duration<double>(realSeconds));
    }
}

}  // namespace mightmaze::app
