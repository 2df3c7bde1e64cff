// An ad manager over the scripted ad SDK on the headless backend, with the saved values in
// memory, the analytics and attribution reports recorded and a wall clock the test moves. Time
// runs at the fixed step: after N frames the unscaled clock reads N / 60 s.
#pragma once

#include "ads/AdsManager.h"
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/save/MemorySaveStore.h"
#include "platform/AnalyticsAttribution.h"
#include "platform/HouseNativeAdSdk.h"
#include "platform/INetworkReachability.h"
#include "platform/IWallClock.h"
#include "platform/ScriptedAdMediation.h"
#include "platform/ScriptedAnalyticsLogger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace mightmaze::adstest {

using platform::AdFormat;

inline AdsSettings TestSettings() {
    AdsSettings settings;
    settings.adSdkKey = std::string(86, 'k');
    settings.bannerAdUnitId = "00000000000000b1";
    settings.interstitialAdUnitId = "00000000000000a1";
    settings.rewardedAdUnitId = "00000000000000c1";
    settings.mrecAdUnitId = "00000000000000d1";
    settings.appOpenAdUnitID = "00000000000000e1";
    return settings;
}

class AdsTest : public ::testing::Test {
protected:
    explicit AdsTest(AdsSettings settings = TestSettings()) {
        DataManager::Bind(&m_Store);
        DataManager::SaveTutorial(false);
        auto batch = m_Engine.DeferAwake();
        m_Engine.CreateGameObject("GameController")->AddComponent<GameController>();
        m_Ads = m_Engine.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
        AdsPlatform services;
        services.mediation = &m_Sdk;
        services.attribution = &m_Attribution;
        services.analytics = &m_Analytics;
        services.network = &m_Network;
        services.clock = &m_Clock;
        m_Ads->Configure(std::move(settings), services);
    }
    ~AdsTest() override { DataManager::Bind(nullptr); }

    // The SDK reports it has started, and the first frame runs.
    void Launch() {
        m_Sdk.CompleteInitialization();
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Engine.Step();
        }
    }
    // Steps until the unscaled clock reads `seconds` (a whole number of frames).
    void RunTo(double seconds) {
        const int frame = static_cast<int>(std::llround(seconds * 60.0));
        ASSERT_LE(m_Engine.time().frameCount(), frame) << "the clock is already past " << seconds;
        Frames(frame - m_Engine.time().frameCount());
    }
    double Now() const { return m_Engine.time().unscaledTimeAsDouble(); }
    void PauseApp(double seconds) {
        m_Backend.PushAppEvent(engine::AppEvent::Pause);
        m_Engine.Step();
        m_Clock.Advance(std::chrono::duration<double>(seconds));
        m_Backend.PushAppEvent(engine::AppEvent::Resume);
        m_Engine.Step();
    }
    int Shows(AdFormat format) const {
        return m_Sdk.CallCount(std::string("Show ") + std::string(platform::ToString(format)));
    }
    int Loads(AdFormat format) const {
        return m_Sdk.CallCount(std::string("Load ") + std::string(platform::ToString(format)));
    }
    long Logged(std::string_view name) const {
        long count = 0;
        for (const auto& event : m_Analytics.Events()) {
            count += event.name == name ? 1 : 0;
        }
        return count;
    }
    // Interstitial navigations still waiting.
    long Navigations() const {
        const auto pending = m_Engine.heldSteps().PendingNames();
        return std::count(pending.begin(), pending.end(), "interstitial: navigation");
    }
    std::vector<std::string> AttributionNames() const {
        std::vector<std::string> names;
        for (const auto& event : m_AttributionRecorder.Events()) {
            names.push_back(event.name);
        }
        return names;
    }

    engine::MemorySaveStore m_Store;
    platform::ScriptedAnalyticsLogger m_Analytics;
    platform::ScriptedAnalyticsLogger m_AttributionRecorder;
    platform::AnalyticsAttribution m_Attribution{m_AttributionRecorder, "device-1"};
    platform::ScriptedNetworkReachability m_Network;
    platform::ScriptedWallClock m_Clock{std::chrono::system_clock::time_point{} +
                                        std::chrono::hours(24 * 365 * 50)};
    platform::ScriptedAdMediation m_Sdk;
    // Answers native-ad requests when a test says so; outlives the views' loaders.
    platform::HouseNativeAdSdk m_NativeAds{false, true};
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    AdsManager* m_Ads = nullptr;
};

}  // namespace mightmaze::adstest
