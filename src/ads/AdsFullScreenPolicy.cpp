// The ad manager's policy for full-screen ads: the interstitial's capping and its held
// navigations, the rewarded ad's held reward, the app-open rules at launch and on return, and
// the funnel events each step sends (attribution first, then analytics).
#include "ads/AdsManager.h"

#include "ads/AdsShared.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/IAnalyticsLogger.h"
#include "platform/IAttribution.h"

#include <utility>

namespace mightmaze {

// Ties each ad request to a held step that the SDK's events end later. RequestInterstitial and
// RequestRewarded put their step in _callBackInters or _callBackReward before Show, and the
// displayFailed, hidden and rewardReceived handlers subscribed here end it. Both requests lower
// _isCanShowAOAWhenBackToGame and those handlers raise it, so that coming back from one
// full-screen ad does not bring up an app-open ad. Interstitial capping runs on engine time and
// the app-open rules on wall-clock time. OnSdkInitialized calls SubscribeFullScreen once, with the
// mediation pointer already known to be set.
void AdsManager::SubscribeFullScreen() {
    using platform::AdFormat;
    platform::IAdMediation& sdk = *_platform.mediation;
    // Counted when it is on screen: a show the SDK refuses is no ad seen.
    Subscribe(sdk.events(AdFormat::AppOpen).displayed,
              [this](const std::string&, const platform::AdInfo&) { ++_tally.appOpenShown; });
    // App-open handlers do not depend on typeAds, unlike the two groups below. The next ad is
    // loaded at once, without the reload delay, and the close time feeds the cap in ShowAOA.
    Subscribe(sdk.events(AdFormat::AppOpen).hidden,
              [this](const std::string&, const platform::AdInfo&) {
                  LoadAppOpen();
                  _timeCloseAOAds = UtcNow();
              });
    if (_settings.typeAds & Inters) {
        auto& events = sdk.events(AdFormat::Interstitial);
        Subscribe(events.displayed, [this](const std::string&, const platform::AdInfo&) {
            ++_tally.interstitialsShown;
            SendFunnel("inters_displayed", _intersPlacement);
        });
        Subscribe(events.displayFailed, [this](const std::string&, const platform::AdError&,
                                               const platform::AdInfo&) {
            // The list is emptied before any step ends, so a continuation that requests another
            // interstitial adds to a fresh list and not to the one being walked. Fail still lets
            // ShowInterstitial's callback run.
            for (const engine::HeldStep& navigation : std::exchange(_callBackInters, {})) {
                navigation.Fail();
            }
            _isCanShowAOAWhenBackToGame = true;
            Later(ads::kReloadDelay, "LoadInterstitial", &AdsManager::LoadInterstitial);
        });
        Subscribe(events.clicked, [](const std::string&, const platform::AdInfo&) {});
        Subscribe(events.hidden, [this](const std::string&, const platform::AdInfo&) {
            const auto navigations = std::exchange(_callBackInters, {});
            for (const engine::HeldStep& navigation : navigations) {
                navigation.Done();
            }
            // Only a close that released a waiting navigation restarts the capping time. The list
            // was moved to a local so that this test still works after the member was emptied.
            if (!navigations.empty()) {
                _timeCloseIntersAds = UnscaledNow();
            }
            _isCanShowAOAWhenBackToGame = true;
            Later(ads::kReloadDelay, "LoadInterstitial", &AdsManager::LoadInterstitial);
        });
    }
    if (_settings.typeAds & Rewarded) {
        auto& events = sdk.events(AdFormat::Rewarded);
        Subscribe(events.displayed, [this](const std::string&, const platform::AdInfo&) {
            ++_tally.rewardedShown;
            SendFunnel("rewarded_ad_displayed", _rewardPlacement);
        });
        Subscribe(events.displayFailed,
                  [this](const std::string&, const platform::AdError&, const platform::AdInfo&) {
                      // An ad that was never seen earns nothing, even if a reward is reported
                      // later.
                      _callBackReward.Fail();
                      Later(ads::kReloadDelay, "LoadRewardedAd", &AdsManager::LoadRewardedAd);
                      _isCanShowAOAWhenBackToGame = true;
                  });
        Subscribe(events.clicked, [](const std::string&, const platform::AdInfo&) {
            spdlog::info("Rewarded ad clicked");
        });
        Subscribe(events.hidden, [this](const std::string&, const platform::AdInfo&) {
            // Closed before its reward: it pays nothing.
            _callBackReward.Cancel();
            // A rewarded ad also counts against interstitial capping: closed at 200 s with a 30 s
            // interval, it keeps capped interstitials away until 230 s.
            _timeCloseIntersAds = UnscaledNow();
            Later(ads::kReloadDelay, "LoadRewardedAd", &AdsManager::LoadRewardedAd);
            _isCanShowAOAWhenBackToGame = true;
        });
        Subscribe(events.rewardReceived, [this](const std::string&, const platform::AdInfo&) {
            // Counts every report from the SDK, while rewardsGiven counts only those that found a
            // pending step. Two reports for one ad give 2 here and 1 there.
            ++_tally.rewardsPaid;
            // A step ends once, so that one shown ad pays once however often the SDK reports
            // its reward (twice, or late after a later ad failed).
            if (_callBackReward.IsPending()) {
                ++_tally.rewardsGiven;
                _callBackReward.Done();
            }
            _isCanShowAOAWhenBackToGame = true;
            SendFunnel("rewarded_ad_completed", _rewardPlacement);
        });
    }
}

// Either service may be absent and is then skipped. For "inters_displayed", attribution gets
// "af_inters_displayed" without parameters and analytics gets the plain name with the placement.
void AdsManager::SendFunnel(const std::string& name, const std::string& placement) {
    if (_platform.attribution != nullptr) {
        _platform.attribution->LogEvent("af_" + name);
    }
    if (_platform.analytics != nullptr) {
        _platform.analytics->LogEvent(name, {{"placement", placement}, {"error", std::string()}});
    }
}

// The returned step may already have ended. Done does not mean that an ad was seen: the tutorial,
// the cap, removed ads and an ad that is not ready all end it as Done, so the caller's navigation
// is never blocked.
engine::HeldStep AdsManager::RequestInterstitial(std::string placement, bool ignoreCapping,
                                                 int typeCapping) {
    _tally.interstitialRequests.push_back({placement, ignoreCapping, typeCapping});
    const engine::HeldStep navigation = engine().heldSteps().Hold("interstitial: navigation", this);
    // Attached before any exit below can end the step, and counts it whatever the outcome.
    navigation.Then([this](engine::StepOutcome) { ++_tally.interstitialsDone; });
    if (GameController::Instance != nullptr && GameController::Instance->IsTutorial()) {
        navigation.Done();
        return navigation;
    }
    _intersPlacement = std::move(placement);
    SendFunnel("inters_call_show", _intersPlacement);
    _isCanShowAOAWhenBackToGame = false;
    const RemoteConfigValues& remote = ads::RemoteValues();
    // A typeCapping of 2 or 1 picks its own interval and any other value gets the general one. The
    // values are read at each request, so newly fetched settings apply to the next ad.
    const int interval = typeCapping == 2   ? remote.inter_ad_capping_time_2
                         : typeCapping == 1 ? remote.inter_ad_capping_time_1
                                            : remote.inter_ad_capping_time;
    // The limit itself passes: after a close at 100 s with an interval of 30, a request at 129.9 s
    // is refused and one at 130 s goes through. ignoreCapping lifts the time test only, never the
    // ads-removed switch.
    const bool passed =
        (UnscaledNow() >= _timeCloseIntersAds + static_cast<float>(interval) || ignoreCapping) &&
        !IsRemoveAds();
    if (!passed) {
        _isCanShowAOAWhenBackToGame = true;
        navigation.Done();
        return navigation;
    }
    SendFunnel("inters_passed_capping_time", _intersPlacement);
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk != nullptr &&
        sdk->IsReady(platform::AdFormat::Interstitial, _settings.interstitialAdUnitId)) {
        SendFunnel("inters_available", _intersPlacement);
        spdlog::info("ad ready, show ad");
        // Stored before Show, so that an event raised during the call already finds the step.
        // Several navigations can wait here, and the one closing ad releases them all.
        _callBackInters.push_back(navigation);
        sdk->Show(platform::AdFormat::Interstitial, _settings.interstitialAdUnitId);
        return navigation;
    }
    LoadInterstitial();
    _isCanShowAOAWhenBackToGame = true;
    spdlog::info("ad not ready");
    navigation.Done();
    if (_settings.isShowMRECWhenIntersFailed) {
        ShowIntersFake();
    }
    return navigation;
}

void AdsManager::ShowInterstitial(std::function<void()> actionDone, std::string placement,
                                  bool ignoreCapping, int typeCapping) {
    const engine::HeldStep navigation =
        RequestInterstitial(std::move(placement), ignoreCapping, typeCapping);
    // The step has often ended by this point, so this relies on Then also running for a step that
    // is already over.
    if (actionDone) {
        // Shown, not shown or failed to display: the navigation goes on in every case.
        navigation.Then([actionDone = std::move(actionDone)](engine::StepOutcome outcome) {
            if (outcome != engine::StepOutcome::Cancelled) {
                actionDone();
            }
        });
    }
}

// Unlike an interstitial, a rewarded request without a ready ad ends as Fail, since Done is what
// pays. It has no test for the tutorial, capping or removed ads.
engine::HeldStep AdsManager::RequestRewarded(std::string placement) {
    _tally.rewardedRequests.push_back(placement);
    _rewardPlacement = std::move(placement);
    _isCanShowAOAWhenBackToGame = false;
    SendFunnel("rewarded_call_show", _rewardPlacement);
    const engine::HeldStep reward = engine().heldSteps().Hold("rewarded: reward", this);
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk == nullptr || !sdk->IsReady(platform::AdFormat::Rewarded, _settings.rewardedAdUnitId)) {
        reward.Fail();
        return reward;
    }
    SendFunnel("rewarded_available", _rewardPlacement);
    // There is one slot for a waiting reward. An earlier step still in it is cancelled first;
    // simply overwritten, it would be left pending with no handler to end it.
    _callBackReward.Cancel();
    _callBackReward = reward;
    sdk->Show(platform::AdFormat::Rewarded, _settings.rewardedAdUnitId);
    return reward;
}

void AdsManager::ShowRewarded(std::function<void()> callBack, std::string placement) {
    RequestRewarded(std::move(placement)).OnDone(std::move(callBack));
}

// Asked by Start and OnApplicationPause. ShowAOA does not ask it, so a new caller has to consider
// the remote switch and the return flag itself.
bool AdsManager::IsCanShowAOA() const {
    return ads::RemoteValues().open_ad_on_off && !IsRemoveAds() && _isCanShowAOAWhenBackToGame;
}

void AdsManager::OnApplicationPause(bool paused) {
    if (paused) {
        _timeStartPause = UtcNow();
        return;
    }
    // Fractions count: with a limit of 10 s, 9.5 s away shows nothing and 10 s does. If the wall
    // clock was set back meanwhile, the result is negative and fails any limit from 0 up.
    const std::chrono::duration<double> away = UtcNow() - _timeStartPause;
    if (IsCanShowAOA() && away.count() >= ads::RemoteValues().time_pause_to_show_AOA) {
        ShowAOA(false);
    }
}

void AdsManager::ShowAOA(bool isFirstTime) {
    ++_tally.appOpenRequests;
    if (isFirstTime) {
        // Start has already added this launch, so the first launch reads 1 and gets no ad and the
        // second reads 2. Without a save store the count stays 0 and the launch ad never shows.
        // This path skips the cap below.
        if (CountOpenGame() >= 2) {
            ShowAppOpen();
        }
        return;
    }
    // Measured from the last app-open close, not from the last interstitial or rewarded one.
    const std::chrono::duration<double> since = UtcNow() - _timeCloseAOAds;
    if (since.count() >= ads::RemoteValues().open_ad_capping_time) {
        ShowAppOpen();
    }
}

void AdsManager::ShowAppOpen() {
    platform::IAdMediation* sdk = _platform.mediation;
    if (IsRemoveAds() || sdk == nullptr) {
        return;
    }
    if (sdk->IsReady(platform::AdFormat::AppOpen, _settings.appOpenAdUnitID)) {
        sdk->Show(platform::AdFormat::AppOpen, _settings.appOpenAdUnitID);
    } else {
        // Nothing waits for this load: the present chance passes without an ad, and the loaded one
        // serves a later call.
        LoadAppOpen();
    }
}

}  // namespace mightmaze
