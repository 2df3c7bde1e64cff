#include "ads/AdsManager.h"
#include "platform/PhoneClasses.h"

#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/IAnalyticsLogger.h"
#include "platform/IAttribution.h"
#include "platform/INetworkReachability.h"
#include "platform/IPhoneBridge.h"
#include "platform/IWallClock.h"
#include "services/RemoteConfigControl.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mightmaze {

AdsManager* AdsManager::Instance = nullptr;
engine::Event<bool> AdsManager::OnPrepareShowLoopIntersAds;

namespace {

using platform::AdFormat;

constexpr const char* kCountOpenGameKey = "CountOpenGame";
constexpr const char* kIsRemoveAdsKey = "IsRemoveAds";
// The fixed name of the mediation network in the impression report.
constexpr const char* kAdPlatform = "house_mediation";
constexpr const char* kCurrency = "USD";
constexpr float kReloadDelay = 0.5f;
constexpr int kMaxRetryExponent = 6;
constexpr float kLoopWarningSeconds = 3.0f;
constexpr const char* kLoopPlacement = "loop_ads";
constexpr float kMrecWidth = 300.0f;
constexpr float kMrecHeight = 250.0f;
constexpr float kDipsPerInch = 160.0f;

// The remote values in force: the holder's, or the defaults when the scene has none.
const RemoteConfigValues& RemoteValues() {
    static const RemoteConfigValues kDefaults;
    return RemoteConfigControl::Instance != nullptr ? *RemoteConfigControl::Instance : kDefaults;
}

}  // namespace

void AdsManager::Configure(AdsSettings settings, AdsPlatform platform) {
    _settings = std::move(settings);
    _platform = platform;
}

void AdsManager::SetFakeInterstitialViews(engine::GameObject* panel,
                                          engine::GameObject* closeButton) {
    _panelIntersFake = panel;
    _btnCloseMrecFake = closeButton;
}

void AdsManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        spdlog::warn("AdsManager: a second ad manager replaces the registered one");
    }
    Instance = this;
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk == nullptr) {
        spdlog::info("AdsManager: no ad SDK in this scene; no ad will show");
        return;
    }
    Subscribe(sdk->onSdkInitialized, [this, self = engine::Ref(this)] {
        if (self.Get() != nullptr) {
            OnSdkInitialized();
        }
    });
    sdk->SetUserId(_platform.attribution != nullptr ? _platform.attribution->DeviceId() : "");
    sdk->SetSdkKey(_settings.adSdkKey);
    sdk->InitializeSdk();
}

void AdsManager::OnDestroy() {
    // The SDK's later events find this manager gone.
    _alive.reset();
    if (Instance == this) {
        Instance = nullptr;
    }
}

void AdsManager::Start() {
    _timeCloseIntersAds = -999.0f;
    _isCanShowAOAWhenBackToGame = true;
    SetCountOpenGame(CountOpenGame() + 1);
    if (IsCanShowAOA()) {
        LoadAppOpen();
    }
}

void AdsManager::OnSdkInitialized() {
    spdlog::info("AdsManager: the ad SDK is initialised");
    platform::IAdMediation& sdk = *_platform.mediation;
    if (_platform.attribution != nullptr) {
        _platform.attribution->Start();
        _platform.attribution->StartAdRevenueReporting();
    }
    const auto guard = [self = engine::Ref(this)](auto handler) {
        return [self, handler](auto&&... args) {
            if (AdsManager* manager = self.Get()) {
                (manager->*handler)(args...);
            }
        };
    };
    // A second report after a re-start subscribes nothing again; only the loads are repeated.
    if (!_handlersSubscribed) {
        _handlersSubscribed = true;
        for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner,
                                AdFormat::Mrec, AdFormat::AppOpen}) {
            Subscribe(sdk.events(format).revenuePaid, guard(&AdsManager::OnAdRevenuePaidEvent));
        }
        Subscribe(sdk.events(AdFormat::AppOpen).hidden,
                  [self = engine::Ref(this)](const std::string&, const platform::AdInfo&) {
                      if (AdsManager* manager = self.Get()) {
                          manager->LoadAppOpen();
                          manager->_timeCloseAOAds = manager->UtcNow();
                      }
                  });
        if (_settings.typeAds & Inters) {
            SubscribeInterstitial();
        }
        if (_settings.typeAds & Rewarded) {
            SubscribeRewarded();
        }
        if (_settings.typeAds & Mrec) {
            auto& mrec = sdk.events(AdFormat::Mrec);
            Subscribe(mrec.loaded,
                      [self = engine::Ref(this)](const std::string&, const platform::AdInfo&) {
                          if (AdsManager* manager = self.Get()) {
                              manager->_isMrecLoaded = true;
                          }
                      });
            // Load failures, clicks, expansions and collapses of the MREC need nothing; its
            // revenue is reported with the other formats'.
        }
    }
    if (_settings.typeAds & Inters) {
        LoadInterstitial();
    }
    if (_settings.typeAds & Rewarded) {
        Later(kReloadDelay, "LoadRewardedAd", &AdsManager::LoadRewardedAd);
    }
    if (_settings.typeAds & Banner) {
        InitializeBannerAds();
    }
    if (_settings.typeAds & Mrec) {
        InitializeMRecAds();
    }
}

void AdsManager::SubscribeInterstitial() {
    auto& events = _platform.mediation->events(AdFormat::Interstitial);
    const engine::Ref<AdsManager> self(this);
    Subscribe(events.loaded, [self](const std::string&, const platform::AdInfo&) {
        if (AdsManager* manager = self.Get()) {
            manager->_interstitialRetryAttempt = 0;
        }
    });
    Subscribe(events.loadFailed, [self](const std::string&, const platform::AdError&) {
        if (AdsManager* manager = self.Get()) {
            manager->ScheduleRetry(manager->_interstitialRetryAttempt, "LoadInterstitial retry",
                                   &AdsManager::LoadInterstitial);
        }
    });
    Subscribe(events.displayed, [self](const std::string&, const platform::AdInfo&) {
        if (AdsManager* manager = self.Get()) {
            ++manager->_interstitialsShown;
            manager->SendFunnel("inters_displayed", manager->_intersPlacement);
        }
    });
    Subscribe(events.displayFailed,
              [self](const std::string&, const platform::AdError&, const platform::AdInfo&) {
                  if (AdsManager* manager = self.Get()) {
                      for (const engine::HeldStep& navigation :
                           std::exchange(manager->_callBackInters, {})) {
                          navigation.Fail();
                      }
                      manager->_isCanShowAOAWhenBackToGame = true;
                      manager->Later(kReloadDelay, "LoadInterstitial", &AdsManager::LoadInterstitial);
                  }
              });
    Subscribe(events.clicked, [](const std::string&, const platform::AdInfo&) {});
    Subscribe(events.hidden, [self](const std::string&, const platform::AdInfo&) {
        if (AdsManager* manager = self.Get()) {
            const auto navigations = std::exchange(manager->_callBackInters, {});
            for (const engine::HeldStep& navigation : navigations) {
                navigation.Done();
            }
            if (!navigations.empty()) {
                manager->_timeCloseIntersAds = manager->UnscaledNow();
            }
            manager->_isCanShowAOAWhenBackToGame = true;
            manager->Later(kReloadDelay, "LoadInterstitial", &AdsManager::LoadInterstitial);
        }
    });
}

void AdsManager::SubscribeRewarded() {
    auto& events = _platform.mediation->events(AdFormat::Rewarded);
    const engine::Ref<AdsManager> self(this);
    Subscribe(events.loaded, [self](const std::string&, const platform::AdInfo&) {
        if (AdsManager* manager = self.Get()) {
            spdlog::info("Rewarded ad loaded");
            manager->_rewardedRetryAttempt = 0;
        }
    });
    Subscribe(events.loadFailed, [self](const std::string&, const platform::AdError&) {
        if (AdsManager* manager = self.Get()) {
            manager->ScheduleRetry(manager->_rewardedRetryAttempt, "LoadRewardedAd retry",
                                   &AdsManager::LoadRewardedAd);
        }
    });
    Subscribe(events.displayed, [self](const std::string&, const platform::AdInfo&) {
        if (AdsManager* manager = self.Get()) {
            ++manager->_rewardedShown;
            manager->SendFunnel("rewarded_ad_displayed", manager->_rewardPlacement);
        }
    });
    Subscribe(events.displayFailed,
              [self](const std::string&, const platform::AdError&, const platform::AdInfo&) {
                  if (AdsManager* manager = self.Get()) {
                      // An ad that was never seen earns nothing, even if a reward is reported
                      // later.
                      manager->_callBackReward.Fail();
                      manager->Later(kReloadDelay, "LoadRewardedAd", &AdsManager::LoadRewardedAd);
                      manager->_isCanShowAOAWhenBackToGame = true;
                  }
              });
    Subscribe(events.clicked, [](const std::string&, const platform::AdInfo&) {
        spdlog::info("Rewarded ad clicked");
    });
    Subscribe(events.hidden, [self](const std::string&, const platform::AdInfo&) {
        if (AdsManager* manager = self.Get()) {
            // Closed before its reward: it pays nothing.
            manager->_callBackReward.Cancel();
            manager->_timeCloseIntersAds = manager->UnscaledNow();
            manager->Later(kReloadDelay, "LoadRewardedAd", &AdsManager::LoadRewardedAd);
            manager->_isCanShowAOAWhenBackToGame = true;
        }
    });
    Subscribe(events.rewardReceived, [self](const std::string&, const platform::AdInfo&) {
        if (AdsManager* manager = self.Get()) {
            ++manager->_rewardsPaid;
            // A step ends once, so that one shown ad pays once however often the SDK reports
            // its reward (twice, or late after a later ad failed).
            if (manager->_callBackReward.IsPending()) {
                ++manager->_rewardsGiven;
                manager->_callBackReward.Done();
            }
            manager->_isCanShowAOAWhenBackToGame = true;
            manager->SendFunnel("rewarded_ad_completed", manager->_rewardPlacement);
        }
    });
}

void AdsManager::InitializeBannerAds() {
    if (!_bannerHandlersSubscribed) {
        _bannerHandlersSubscribed = true;
        auto& events = _platform.mediation->events(AdFormat::Banner);
        const engine::Ref<AdsManager> self(this);
        Subscribe(events.loaded, [self](const std::string& adUnitId, const platform::AdInfo&) {
            if (AdsManager* manager = self.Get()) {
                manager->_bannerRetryAttempt = 0;
                // The unit id is an account value and stays out of the log.
                spdlog::info("Banner Loaded: {}", adUnitId.empty() ? "no unit" : "banner unit");
            }
        });
        Subscribe(events.loadFailed, [self](const std::string&, const platform::AdError&) {
            if (AdsManager* manager = self.Get()) {
                manager->ScheduleRetry(manager->_bannerRetryAttempt, "banner retry",
                                       &AdsManager::InitializeBannerAds);
            }
        });
    }
    Later(kReloadDelay, "LoadBanner", &AdsManager::LoadBanner);
}

void AdsManager::InitializeMRecAds() {
    Later(kReloadDelay, "LoadMREC", &AdsManager::LoadMREC);
}

void AdsManager::Later(float seconds, const char* name, void (AdsManager::*call)()) {
    engine()
        .heldSteps()
        .After(seconds, fmt::format("AdsManager: {}", name), this)
        .OnDone([this, call] { (this->*call)(); });
}

void AdsManager::ScheduleRetry(int& attempt, const char* name, void (AdsManager::*load)()) {
    ++attempt;
    const float delay = std::pow(2.0f, static_cast<float>(std::min(kMaxRetryExponent, attempt)));
    Later(delay, name, load);
}

std::int32_t AdsManager::CountOpenGame() const {
    engine::ISaveStore* store = DataManager::SaveStore();
    return store != nullptr ? store->GetInt(kCountOpenGameKey, 0) : 0;
}

void AdsManager::SetCountOpenGame(std::int32_t count) {
    if (engine::ISaveStore* store = DataManager::SaveStore()) {
        store->SetInt(kCountOpenGameKey, count);
    }
}

bool AdsManager::IsRemoveAds() const {
    engine::ISaveStore* store = DataManager::SaveStore();
    return store != nullptr && store->GetBool(kIsRemoveAdsKey, false);
}

void AdsManager::RemoveAds() {
    if (engine::ISaveStore* store = DataManager::SaveStore()) {
        store->SetBool(kIsRemoveAdsKey, true);
    }
    StopLoopIntersAds();
}

void AdsManager::ResetRemoveAds() {
    if (engine::ISaveStore* store = DataManager::SaveStore()) {
        store->SetBool(kIsRemoveAdsKey, false);
    }
}

bool AdsManager::CheckInternet() const {
    return _platform.network != nullptr &&
           _platform.network->Reachability() != platform::NetworkReachability::NotReachable;
}

void AdsManager::TryInitAndRequestAd() {
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk == nullptr) {
        return;
    }
    if (CheckInternet() && !sdk->IsInitialized()) {
        sdk->SetSdkKey(_settings.adSdkKey);
        sdk->InitializeSdk();
    }
    if (_settings.typeAds & Inters) {
        LoadInterstitial();
    }
    if (_settings.typeAds & Rewarded) {
        LoadRewardedAd();
    }
    if (_settings.typeAds & Banner) {
        LoadBanner();
    }
    if (_settings.typeAds & Mrec) {
        LoadMREC();
    }
}

void AdsManager::LoadInterstitial() {
    spdlog::info("Load Full Ads");
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk == nullptr || !sdk->IsInitialized()) {
        return;
    }
    if (sdk->IsReady(AdFormat::Interstitial, _settings.interstitialAdUnitId)) {
        spdlog::info("Load Full Ads - AdsIsReady - Not Load");
        return;
    }
    sdk->Load(AdFormat::Interstitial, _settings.interstitialAdUnitId);
}

void AdsManager::LoadRewardedAd() {
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk != nullptr && sdk->IsInitialized()) {
        sdk->Load(AdFormat::Rewarded, _settings.rewardedAdUnitId);
    }
}

void AdsManager::LoadBanner() {
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk == nullptr) {
        return;
    }
    const std::string& unit = _settings.bannerAdUnitId;
    sdk->CreateBanner(unit, _settings.defaultBannerPosition);
    sdk->SetBannerExtraParameter(unit, "adaptive_banner", "false");
    sdk->SetBannerBackgroundColor(unit, platform::AdColor{0.0f, 0.0f, 0.0f, 1.0f});
    sdk->SetBannerWidth(unit, static_cast<float>(engine().screen().width));
    if (_settings.isShowBannerOnLoad) {
        ShowBanner(_settings.defaultBannerPosition);
    }
}

void AdsManager::LoadMREC() {
    if (_platform.mediation != nullptr) {
        _platform.mediation->CreateMRec(_settings.mrecAdUnitId, _settings.defaultMRECPosition);
    }
}

void AdsManager::LoadAppOpen() {
    if (_platform.mediation != nullptr) {
        _platform.mediation->Load(AdFormat::AppOpen, _settings.appOpenAdUnitID);
    }
}

void AdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& info) {
    const std::vector<std::pair<std::string, std::string>> texts{
        {"ad_platform", kAdPlatform}, {"ad_source", info.networkName}, {"ad_unit_name", adUnitId},
        {"ad_format", info.adFormat}, {"placement", info.placement},
    };
    if (_platform.analytics != nullptr) {
        std::vector<platform::AnalyticsParam> params;
        for (const auto& [key, value] : texts) {
            params.push_back({key, value});
        }
        params.push_back({"value", info.revenue});
        params.push_back({"currency", std::string(kCurrency)});
        _platform.analytics->LogEvent("ad_impression", params);
    }
    if (_platform.attribution != nullptr) {
        platform::AdRevenueReport report;
        report.monetizationNetwork = info.networkName;
        report.mediationNetwork = _platform.attribution->MediationNetworkName();
        report.revenue = info.revenue;
        report.currency = kCurrency;
        for (const auto& [key, value] : texts) {
            report.additionalParameters[key] = value;
        }
        report.additionalParameters["value"] = fmt::format("{}", info.revenue);
        report.additionalParameters["currency"] = kCurrency;
        _platform.attribution->LogAdRevenue(report);
    }
}

void AdsManager::ShowMessage(const std::string& msg) {
    platform::IPhoneBridge* bridge = _platform.bridge;
    if (bridge == nullptr) {
        spdlog::info("Toast (no phone bridge): {}", msg);
        return;
    }
    using platform::BridgeHandle;
    const BridgeHandle player(*bridge, bridge->FindClass(platform::phone::kPlayerClass));
    const BridgeHandle activity(
        *bridge,
        player ? bridge->GetStaticObjectField(player.get(), platform::phone::kCurrentActivity) : 0);
    const BridgeHandle toastClass(*bridge, bridge->FindClass(platform::phone::kToastClass));
    if (!activity || !toastClass) {
        spdlog::warn("Toast not available: {}", msg);
        return;
    }
    const std::optional<int> length =
        bridge->GetStaticIntField(toastClass.get(), platform::phone::kToastLengthShort);
    const BridgeHandle toast(*bridge,
                             bridge->CallObjectMethod(toastClass.get(), platform::phone::kMakeText,
                                                      {activity.get(), msg, length.value_or(0)}));
    if (!toast || !bridge->CallVoidMethod(toast.get(), platform::phone::kShow, {})) {
        spdlog::warn("Toast not shown: {}", msg);
    }
}

void AdsManager::SendFunnel(const std::string& name, const std::string& placement) {
    if (_platform.attribution != nullptr) {
        _platform.attribution->LogEvent("af_" + name);
    }
    if (_platform.analytics != nullptr) {
        _platform.analytics->LogEvent(name, {{"placement", placement}, {"error", std::string()}});
    }
}

float AdsManager::UnscaledNow() const {
    return engine().time().unscaledTime();
}

AdsManager::UtcTime AdsManager::UtcNow() const {
    return _platform.clock != nullptr ? _platform.clock->UtcNow()
                                      : std::chrono::system_clock::now();
}

engine::HeldStep AdsManager::RequestInterstitial(std::string placement, bool ignoreCapping,
                                                 int typeCapping) {
    _interstitialRequests.push_back({placement, ignoreCapping, typeCapping});
    const engine::HeldStep navigation =
        engine().heldSteps().Hold("interstitial: navigation", this);
    navigation.Then([this](engine::StepOutcome) { ++_interstitialsDone; });
    if (GameController::Instance != nullptr && GameController::Instance->IsTutorial()) {
        navigation.Done();
        return navigation;
    }
    _intersPlacement = std::move(placement);
    SendFunnel("inters_call_show", _intersPlacement);
    _isCanShowAOAWhenBackToGame = false;
    const RemoteConfigValues& remote = RemoteValues();
    const int interval = typeCapping == 2   ? remote.inter_ad_capping_time_2
                         : typeCapping == 1 ? remote.inter_ad_capping_time_1
                                            : remote.inter_ad_capping_time;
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
    if (sdk != nullptr && sdk->IsReady(AdFormat::Interstitial, _settings.interstitialAdUnitId)) {
        SendFunnel("inters_available", _intersPlacement);
        spdlog::info("ad ready, show ad");
        _callBackInters.push_back(navigation);
        sdk->Show(AdFormat::Interstitial, _settings.interstitialAdUnitId);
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
    if (actionDone) {
        // Shown, not shown or failed to display: the navigation goes on in every case.
        navigation.Then([actionDone = std::move(actionDone)](engine::StepOutcome outcome) {
            if (outcome != engine::StepOutcome::Cancelled) {
                actionDone();
            }
        });
    }
}

engine::HeldStep AdsManager::RequestRewarded(std::string placement) {
    _rewardedRequests.push_back(placement);
    _rewardPlacement = std::move(placement);
    _isCanShowAOAWhenBackToGame = false;
    SendFunnel("rewarded_call_show", _rewardPlacement);
    const engine::HeldStep reward = engine().heldSteps().Hold("rewarded: reward", this);
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk == nullptr || !sdk->IsReady(AdFormat::Rewarded, _settings.rewardedAdUnitId)) {
        reward.Fail();
        return reward;
    }
    SendFunnel("rewarded_available", _rewardPlacement);
    _callBackReward.Cancel();
    _callBackReward = reward;
    sdk->Show(AdFormat::Rewarded, _settings.rewardedAdUnitId);
    return reward;
}

void AdsManager::ShowRewarded(std::function<void()> callBack, std::string placement) {
    RequestRewarded(std::move(placement)).OnDone(std::move(callBack));
}

bool AdsManager::IsCanShowAOA() const {
    return RemoteValues().open_ad_on_off && !IsRemoveAds() && _isCanShowAOAWhenBackToGame;
}

void AdsManager::OnApplicationPause(bool paused) {
    if (paused) {
        _timeStartPause = UtcNow();
        return;
    }
    const std::chrono::duration<double> away = UtcNow() - _timeStartPause;
    if (IsCanShowAOA() && away.count() >= RemoteValues().time_pause_to_show_AOA) {
        ShowAOA(false);
    }
}

void AdsManager::ShowAOA(bool isFirstTime) {
    ++_appOpenRequests;
    if (isFirstTime) {
        if (CountOpenGame() >= 2) {
            ShowAppOpen();
        }
        return;
    }
    const std::chrono::duration<double> since = UtcNow() - _timeCloseAOAds;
    if (since.count() >= RemoteValues().open_ad_capping_time) {
        ShowAppOpen();
    }
}

void AdsManager::ShowAppOpen() {
    platform::IAdMediation* sdk = _platform.mediation;
    if (IsRemoveAds() || sdk == nullptr) {
        return;
    }
    if (sdk->IsReady(AdFormat::AppOpen, _settings.appOpenAdUnitID)) {
        ++_appOpenShown;
        sdk->Show(AdFormat::AppOpen, _settings.appOpenAdUnitID);
    } else {
        LoadAppOpen();
    }
}

void AdsManager::ShowIntersFake() {
    if (!_isMrecLoaded) {
        return;
    }
    engine().time().SetTimeScale(0.0f);
    _timeCloseIntersAds = UnscaledNow();
    ++_fakeShown;
    _isFakeOnScreen = true;
    StartCoroutine(IntersFakeRoutine());
}

engine::Routine AdsManager::IntersFakeRoutine() {
    if (engine::GameObject* button = _btnCloseMrecFake.Get()) {
        button->SetActive(false);
    }
    if (engine::GameObject* panel = _panelIntersFake.Get()) {
        panel->SetActive(true);
    }
    ShowMRec(platform::AdViewPosition::Centered);
    co_await engine::WaitForSecondsRealtime{_settings.timeDelayShowBtnCloseIntersFake};
    if (engine::GameObject* button = _btnCloseMrecFake.Get()) {
        button->SetActive(true);
    }
}

void AdsManager::CloseIntersFake_OnClick() {
    engine().time().SetTimeScale(1.0f);
    HideMRec();
    if (engine::GameObject* panel = _panelIntersFake.Get()) {
        panel->SetActive(false);
    }
    _isFakeOnScreen = false;
    _timeCloseIntersAds = UnscaledNow();
}

void AdsManager::StartLoopIntersAds() {
    StopLoopIntersAds();
    _coLoopIntersAds = StartCoroutine(LoopIntersAdsRoutine());
}

void AdsManager::StopLoopIntersAds() {
    if (_coLoopIntersAds) {
        StopCoroutine(_coLoopIntersAds);
    }
    _coLoopIntersAds.Reset();
}

engine::Routine AdsManager::LoopIntersAdsRoutine() {
    co_await engine::WaitForSeconds{static_cast<float>(RemoteValues().inter_ad_loop_time) -
                                    kLoopWarningSeconds};
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk != nullptr && sdk->IsReady(AdFormat::Interstitial, _settings.interstitialAdUnitId)) {
        OnPrepareShowLoopIntersAds.Invoke(true);
    } else {
        LoadInterstitial();
    }
    co_await engine::WaitForSeconds{kLoopWarningSeconds};
    RequestInterstitial(kLoopPlacement, false, 0).Then([this](engine::StepOutcome outcome) {
        if (outcome != engine::StepOutcome::Cancelled) {
            OnPrepareShowLoopIntersAds.Invoke(false);
            StartLoopIntersAds();
        }
    });
}

float AdsManager::DensityFactor() const {
    const float dpi = engine().screen().dpi;
    return dpi > 0.0f ? dpi / kDipsPerInch : 1.0f;
}

engine::Vec2 AdsManager::GetMRecScreenSize() const {
    const float density = DensityFactor();
    return engine::Vec2{kMrecWidth * density, kMrecHeight * density};
}

void AdsManager::ShowBanner(platform::AdViewPosition position) {
    if (_platform.mediation == nullptr) {
        return;
    }
    _platform.mediation->UpdateBannerPosition(_settings.bannerAdUnitId, position);
    ShowBanner();
}

void AdsManager::ShowBanner() {
    if (_platform.mediation != nullptr && !IsRemoveAds()) {
        _platform.mediation->ShowBanner(_settings.bannerAdUnitId);
        _bannerVisible = true;
    }
}

void AdsManager::HideBanner() {
    if (_platform.mediation != nullptr) {
        _platform.mediation->HideBanner(_settings.bannerAdUnitId);
    }
    _bannerVisible = false;
}

void AdsManager::ShowMRec(engine::Vec2 point) {
    _mrecPoint = point;
    if (_platform.mediation != nullptr) {
        const float density = DensityFactor();
        _platform.mediation->UpdateMRecPosition(_settings.mrecAdUnitId,
                                                engine::Vec2{point.x / density, point.y / density});
    }
    ShowMRec();
}

void AdsManager::ShowMRec(platform::AdViewPosition position) {
    if (_platform.mediation != nullptr) {
        _platform.mediation->UpdateMRecPosition(_settings.mrecAdUnitId, position);
    }
    ShowMRec();
}

void AdsManager::ShowMRec() {
    if (IsRemoveAds()) {
        return;
    }
    if (_platform.mediation != nullptr) {
        _platform.mediation->ShowMRec(_settings.mrecAdUnitId);
    }
    _isMrecShow = true;
    _mrecVisible = true;
}

void AdsManager::RestoreMRec() {
    if (_isMrecShow) {
        ShowMRec();
    }
}

void AdsManager::HideMRec() {
    if (_platform.mediation != nullptr) {
        _platform.mediation->HideMRec(_settings.mrecAdUnitId);
    }
    _isMrecShow = false;
    _mrecVisible = false;
}

void AdsManager::ForceHideMrec() {
    if (!_isMrecShow) {
        return;
    }
    if (_platform.mediation != nullptr) {
        _platform.mediation->HideMRec(_settings.mrecAdUnitId);
    }
    _mrecVisible = false;
}

}  // namespace mightmaze
