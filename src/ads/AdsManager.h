// The one way the game shows ads (AdsManager::Instance): it starts the ad SDK, loads and reloads
// every format, reports every paid impression, and holds the policy of the full-screen ads
// (capping, the tutorial rule, rewards, app-open rules, the fake and the looped interstitial)
// and of the banner and medium rectangle.
#pragma once

#include "ads/AdsSettings.h"
#include "ads/AdsTally.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/HeldStep.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "platform/IAdMediation.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mightmaze {

namespace platform {
class IAnalyticsLogger;
class IAttribution;
class INetworkReachability;
class IPhoneBridge;
class IWallClock;
}  // namespace platform

// The phone services the ad manager calls; each may be null (none: that service is absent).
struct AdsPlatform {
    platform::IAdMediation* mediation = nullptr;
    platform::IAttribution* attribution = nullptr;
    platform::IAnalyticsLogger* analytics = nullptr;
    platform::INetworkReachability* network = nullptr;
    platform::IPhoneBridge* bridge = nullptr;
    const platform::IWallClock* clock = nullptr;
};

class AdsManager : public engine::Component {
public:
    enum TypeAds : std::uint32_t { Banner = 1, Inters = 2, Rewarded = 4, Mrec = 8 };

    using UtcTime = std::chrono::system_clock::time_point;

    // The scene's one ad manager; null before its Awake and after its OnDestroy.
    static AdsManager* Instance;
    // True when a looped interstitial is about to show, false when it has finished.
    static engine::Event<bool> OnPrepareShowLoopIntersAds;

    // The scene's settings and services, before Awake. The services must outlive the component.
    void Configure(AdsSettings settings, AdsPlatform platform);
    // The fake interstitial's full-screen panel and its close button (scene objects).
    void SetFakeInterstitialViews(engine::GameObject* panel, engine::GameObject* closeButton);

    // Saved launch counter and ads-removed switch.
    std::int32_t CountOpenGame() const;
    void SetCountOpenGame(std::int32_t count);
    bool IsRemoveAds() const;
    void RemoveAds();
    void ResetRemoveAds();

    // Whether the phone reports any network.
    bool CheckInternet() const;
    // Starts the SDK again if it is not running and the network is up, then loads every format.
    void TryInitAndRequestAd();
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadBanner();
    void InitializeMRecAds();
    void LoadMREC();
    // A short toast on the phone.
    void ShowMessage(const std::string& msg);

    // The navigation an interstitial holds ("interstitial: navigation"): done when the ad has
    // closed or none was shown, failed when it could not be displayed. Each request gets a step
    // of its own, so a second request while an ad is up loses nothing of the first.
    engine::HeldStep RequestInterstitial(std::string placement, bool ignoreCapping = false,
                                         int typeCapping = 0);
    // Runs `actionDone` exactly once, whether or not an ad was shown (never once this manager
    // has gone).
    void ShowInterstitial(std::function<void()> actionDone, std::string placement,
                          bool ignoreCapping = false, int typeCapping = 0);
    // The reward a rewarded ad holds ("rewarded: reward"): done when the reward is earned,
    // failed when no ad is ready or it could not be displayed, cancelled when the ad closes
    // unpaid or a later request takes its place.
    engine::HeldStep RequestRewarded(std::string placement);
    // Runs `callBack` when the reward is earned, never when no ad is ready.
    void ShowRewarded(std::function<void()> callBack, std::string placement);
    bool IsCanShowAOA() const;
    // The app-open ad; `isFirstTime` from the loading screen.
    void ShowAOA(bool isFirstTime);
    void ShowIntersFake();
    void CloseIntersFake_OnClick();
    void StartLoopIntersAds();
    void StopLoopIntersAds();

    void ShowBanner(platform::AdViewPosition position);
    void ShowBanner();
    void HideBanner();
    // The medium rectangle's size in screen pixels (300 x 250 density-independent units).
    engine::Vec2 GetMRecScreenSize() const;
    // At a corner in screen pixels, at a named place, or where it is.
    void ShowMRec(engine::Vec2 point);
    void ShowMRec(platform::AdViewPosition position);
    void ShowMRec();
    // Brings the medium rectangle back after a covering view, if it is still meant to be shown.
    void RestoreMRec();
    // Hides it and forgets it was shown.
    void HideMRec();
    // Hides it but keeps it meant to be shown, so that ShowMRec() brings it back.
    void ForceHideMrec();
    bool IsMrecShow() const { return _isMrecShow; }

    // What the state line and tests read: its tally, and the state of each job.
    const AdsTally& tally() const { return _tally; }
    // Whether each view is drawn now: meant to be shown and holding an ad.
    bool mrecVisible() const;
    bool bannerVisible() const;
    bool isFakeOnScreen() const { return _isFakeOnScreen; }
    int interstitialRetryAttempt() const { return _interstitialRetryAttempt; }
    int rewardedRetryAttempt() const { return _rewardedRetryAttempt; }
    int bannerRetryAttempt() const { return _bannerRetryAttempt; }
    float timeCloseIntersAds() const { return _timeCloseIntersAds; }
    bool isCanShowAOAWhenBackToGame() const { return _isCanShowAOAWhenBackToGame; }
    bool isMrecLoaded() const { return _isMrecLoaded; }
    bool isLoopRunning() const { return static_cast<bool>(_coLoopIntersAds); }
    const AdsSettings& settings() const { return _settings; }
    platform::IAdMediation* mediation() const { return _platform.mediation; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    // SDK start-up (AdsManager.cpp).
    void OnSdkInitialized();
    // Adds a handler to one of the SDK's events that does nothing once the manager is gone. The
    // SDK may outlive the scene (its late events then find no scene to reach into) or go first
    // (so nothing is taken off its events at the manager's end).
    template <class... Args, class Handler>
    void Subscribe(engine::Event<Args...>& event, Handler handler) {
        event.Add([alive = std::weak_ptr<bool>(_alive), handler = std::move(handler)](Args... args) {
            if (!alive.expired()) {
                handler(args...);
            }
        });
    }
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& info);
    UtcTime UtcNow() const;
    float UnscaledNow() const;

    // Loading and retries (AdsLoading.cpp).
    void SubscribeLoads();
    void InitializeBannerAds();
    void LoadAppOpen();
    // Counts a load failure and, unless `retry` still waits, loads again after the failure's
    // wait: a failure of an extra load (an ad asked for with none ready) adds no second chain.
    void ScheduleRetry(int& attempt, engine::HeldStep& retry, const char* name,
                       void (AdsManager::*load)());
    // Runs `call` on this manager `seconds` of game time later, on a held step of its own
    // (named "AdsManager: <name>"): no other timer's clearing reaches it.
    engine::HeldStep Later(float seconds, const char* name, void (AdsManager::*call)());

    // The full-screen policy (AdsFullScreenPolicy.cpp).
    void SubscribeFullScreen();
    void SendFunnel(const std::string& name, const std::string& placement);
    void ShowAppOpen();

    // The fake and looped interstitials (AdsStandIns.cpp).
    engine::Routine IntersFakeRoutine();
    engine::Routine LoopIntersAdsRoutine();

    // Banner and MREC placement (AdsViewPlacement.cpp).
    float DensityFactor() const;

    AdsSettings _settings;
    AdsPlatform _platform;
    engine::Ref<engine::GameObject> _panelIntersFake;
    engine::Ref<engine::GameObject> _btnCloseMrecFake;
    // The reward of the rewarded ad last shown.
    engine::HeldStep _callBackReward;
    // The navigations waiting for the interstitial on screen, in the order they were asked.
    std::vector<engine::HeldStep> _callBackInters;
    int _interstitialRetryAttempt = 0;
    int _bannerRetryAttempt = 0;
    int _rewardedRetryAttempt = 0;
    // The retry each format waits for after a load failure, if any.
    engine::HeldStep _interstitialRetry;
    engine::HeldStep _bannerRetry;
    engine::HeldStep _rewardedRetry;
    UtcTime _timeCloseAOAds{};
    UtcTime _timeStartPause{};
    float _timeCloseIntersAds = -999.0f;
    bool _isCanShowAOAWhenBackToGame = true;
    bool _isMrecLoaded = false;
    std::string _intersPlacement;
    std::string _rewardPlacement;
    bool _isMrecShow = false;
    engine::RoutineHandle _coLoopIntersAds;

    // Held while the manager runs; the SDK's handlers watch it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // The SDK's handlers are subscribed once, on its first initialised report.
    bool _handlersSubscribed = false;
    bool _bannerHandlersSubscribed = false;
    // The banner has an ad: loaded since it was last created.
    bool _bannerFilled = false;
    bool _isFakeOnScreen = false;
    // Whether the SDK was last asked to show (rather than hide) each view.
    bool _mrecShown = false;
    bool _bannerShown = false;
    AdsTally _tally;
};

}  // namespace mightmaze
