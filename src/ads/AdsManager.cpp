// The ad manager's start-up: the SDK is asked to start at creation and, once it reports that it
// has, every handler is subscribed and every format in use is loaded. Also the saved launch
// counter and ads-removed switch, the network test and the impression report. The other jobs
// live beside it: AdsLoading, AdsFullScreenPolicy, AdsStandIns, AdsViewPlacement, AdsToast.
#include "ads/AdsManager.h"

#include "ads/AdsShared.h"

#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/IAnalyticsLogger.h"
#include "platform/IAttribution.h"
#include "platform/INetworkReachability.h"
#include "platform/IWallClock.h"

#include <fmt/format.h>

#include <utility>

namespace mightmaze {

// Brings the ad SDK up in a fixed order and reports what its ads earn. Configure has to come
// before Awake, which hooks onSdkInitialized and starts the SDK; the SDK's answer leads to
// OnSdkInitialized, which subscribes the handlers once and requests the first ads. Start
// separately counts the launch and resets the capping state. The launch count and the ads-removed
// switch are not cached here: each call goes to DataManager's save store and falls back to a
// default when there is none.
AdsManager* AdsManager::Instance = nullptr;
engine::Event<bool> AdsManager::OnPrepareShowLoopIntersAds;

namespace {

// Both keys name values in existing saves: after a rename the launch count would read as 0 and
// removed ads as not removed.
constexpr const char* kCountOpenGameKey = "CountOpenGame";
constexpr const char* kIsRemoveAdsKey = "IsRemoveAds";
// The fixed name of the mediation network in the impression report.
constexpr const char* kAdPlatform = "house_mediation";
// Sent as a label beside the revenue, which is passed on without conversion.
constexpr const char* kCurrency = "USD";

}  // namespace

// Awake reads both parts. With no mediation set by then it returns before hooking the SDK's start
// event, and setting one afterwards does not make up for that.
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
    // Hooked before InitializeSdk, so that an SDK which reports during that call is still heard.
    // The user id and key are likewise set before the start.
    Subscribe(sdk->onSdkInitialized, [this] { OnSdkInitialized(); });
    sdk->SetUserId(_platform.attribution != nullptr ? _platform.attribution->DeviceId() : "");
    sdk->SetSdkKey(_settings.adSdkKey);
    sdk->InitializeSdk();
}

void AdsManager::OnDestroy() {
    // The SDK's later events find this manager gone.
    _alive.reset();
    if (_isFakeOnScreen) {
        engine().time().Release();
        _isFakeOnScreen = false;
    }
    // When a second manager has taken over, destroying the older one must leave the newer
    // registration in place.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void AdsManager::Start() {
    // Far enough back that the first interstitial is not capped: with an interval of 30, the limit
    // is -969 and passes at time 0.
    _timeCloseIntersAds = -999.0f;
    _isCanShowAOAWhenBackToGame = true;
    // Must precede any ShowAOA(true), whose launch rule expects the current launch to be included.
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
    // A second report after a re-start subscribes nothing again; only the loads are repeated.
    if (!_handlersSubscribed) {
        _handlersSubscribed = true;
        // Revenue is reported for every listed format, whatever typeAds selects.
        for (platform::AdFormat format : platform::kAllAdFormats) {
            Subscribe(sdk.events(format).revenuePaid,
                      [this](const std::string& adUnitId, const platform::AdInfo& info) {
                          OnAdRevenuePaidEvent(adUnitId, info);
                      });
        }
        SubscribeLoads();
        SubscribeFullScreen();
    }
    // The interstitial is requested at once. The rewarded ad waits kReloadDelay, as the banner and
    // MREC do inside their own initialisers.
    if (_settings.typeAds & Inters) {
        LoadInterstitial();
    }
    if (_settings.typeAds & Rewarded) {
        Later(ads::kReloadDelay, "LoadRewardedAd", &AdsManager::LoadRewardedAd);
    }
    if (_settings.typeAds & Banner) {
        InitializeBannerAds();
    }
    if (_settings.typeAds & Mrec) {
        InitializeMRecAds();
    }
}

void AdsManager::TryInitAndRequestAd() {
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk == nullptr) {
        return;
    }
    // A missing network service counts as offline, so the SDK is not started from here then.
    if (CheckInternet() && !sdk->IsInitialized()) {
        sdk->SetSdkKey(_settings.adSdkKey);
        sdk->InitializeSdk();
    }
    // If the SDK is still starting, the interstitial and rewarded loads return without effect, and
    // OnSdkInitialized requests them once it is ready.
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

// The switch takes effect at the next IsRemoveAds call. The interstitial loop is stopped even when
// there is no store to save to.
void AdsManager::RemoveAds() {
    if (engine::ISaveStore* store = DataManager::SaveStore()) {
        store->SetBool(kIsRemoveAdsKey, true);
    }
    StopLoopIntersAds();
}

// Clears the saved switch only; the loop stopped by RemoveAds is not started again here.
void AdsManager::ResetRemoveAds() {
    if (engine::ISaveStore* store = DataManager::SaveStore()) {
        store->SetBool(kIsRemoveAdsKey, false);
    }
}

bool AdsManager::CheckInternet() const {
    return _platform.network != nullptr &&
           _platform.network->Reachability() != platform::NetworkReachability::NotReachable;
}

// Both services get the same five texts, each only if it is present. They differ in the amount:
// analytics receives a number, while attribution's extra parameters take it as text, such as
// "0.0125", beside the numeric report.revenue.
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

// Used both to stamp an ad's close and to test the cap. Its seconds cannot be mixed with UtcNow's
// time points.
float AdsManager::UnscaledNow() const {
    return engine().time().unscaledTime();
}

// A supplied clock replaces the system one, which lets pauses and app-open caps run on a
// controlled time.
AdsManager::UtcTime AdsManager::UtcNow() const {
    return _platform.clock != nullptr ? _platform.clock->UtcNow()
                                      : std::chrono::system_clock::now();
}

}  // namespace mightmaze
