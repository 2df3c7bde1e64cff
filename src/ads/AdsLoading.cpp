// The ad manager's loading: each format is loaded when the SDK has started, again half a second
// after its ad closed or failed to display, and after a load failure with a growing wait (2, 4,
// ... 64 s) without limit. The waits are held steps of the manager's own, so nothing else that
// clears delayed calls (the HUD's retry) can drop them.
#include "ads/AdsManager.h"

#include "ads/AdsShared.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace mightmaze {

namespace {

constexpr int kMaxRetryExponent = 6;

}  // namespace

void AdsManager::SubscribeLoads() {
    using platform::AdFormat;
    platform::IAdMediation& sdk = *_platform.mediation;
    if (_settings.typeAds & Inters) {
        auto& events = sdk.events(AdFormat::Interstitial);
        Subscribe(events.loaded, [this](const std::string&, const platform::AdInfo&) {
            _interstitialRetryAttempt = 0;
        });
        Subscribe(events.loadFailed, [this](const std::string&, const platform::AdError&) {
            ScheduleRetry(_interstitialRetryAttempt, _interstitialRetry, "LoadInterstitial retry",
                          &AdsManager::LoadInterstitial);
        });
    }
    if (_settings.typeAds & Rewarded) {
        auto& events = sdk.events(AdFormat::Rewarded);
        Subscribe(events.loaded, [this](const std::string&, const platform::AdInfo&) {
            spdlog::info("Rewarded ad loaded");
            _rewardedRetryAttempt = 0;
        });
        Subscribe(events.loadFailed, [this](const std::string&, const platform::AdError&) {
            ScheduleRetry(_rewardedRetryAttempt, _rewardedRetry, "LoadRewardedAd retry",
                          &AdsManager::LoadRewardedAd);
        });
    }
    if (_settings.typeAds & Mrec) {
        // Load failures, clicks, expansions and collapses of the MREC need nothing; its revenue
        // is reported with the other formats'.
        Subscribe(sdk.events(AdFormat::Mrec).loaded,
                  [this](const std::string&, const platform::AdInfo&) { _isMrecLoaded = true; });
    }
}

void AdsManager::InitializeBannerAds() {
    if (!_bannerHandlersSubscribed) {
        _bannerHandlersSubscribed = true;
        auto& events = _platform.mediation->events(platform::AdFormat::Banner);
        Subscribe(events.loaded, [this](const std::string& adUnitId, const platform::AdInfo&) {
            _bannerRetryAttempt = 0;
            _bannerFilled = true;
            // The unit id is an account value and stays out of the log.
            spdlog::info("Banner Loaded: {}", adUnitId.empty() ? "no unit" : "banner unit");
        });
        Subscribe(events.loadFailed, [this](const std::string&, const platform::AdError&) {
            _bannerFilled = false;
            ScheduleRetry(_bannerRetryAttempt, _bannerRetry, "banner retry",
                          &AdsManager::InitializeBannerAds);
        });
    }
    Later(ads::kReloadDelay, "LoadBanner", &AdsManager::LoadBanner);
}

void AdsManager::InitializeMRecAds() {
    Later(ads::kReloadDelay, "LoadMREC", &AdsManager::LoadMREC);
}

engine::HeldStep AdsManager::Later(float seconds, const char* name, void (AdsManager::*call)()) {
    engine::HeldStep step =
        engine().heldSteps().After(seconds, fmt::format("AdsManager: {}", name), this);
    step.OnDone([this, call] { (this->*call)(); });
    return step;
}

void AdsManager::ScheduleRetry(int& attempt, engine::HeldStep& retry, const char* name,
                               void (AdsManager::*load)()) {
    ++attempt;
    if (retry.IsPending()) {
        return;
    }
    const float delay = std::pow(2.0f, static_cast<float>(std::min(kMaxRetryExponent, attempt)));
    retry = Later(delay, name, load);
}

void AdsManager::LoadInterstitial() {
    spdlog::info("Load Full Ads");
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk == nullptr || !sdk->IsInitialized()) {
        return;
    }
    if (sdk->IsReady(platform::AdFormat::Interstitial, _settings.interstitialAdUnitId)) {
        spdlog::info("Load Full Ads - AdsIsReady - Not Load");
        return;
    }
    sdk->Load(platform::AdFormat::Interstitial, _settings.interstitialAdUnitId);
}

void AdsManager::LoadRewardedAd() {
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk != nullptr && sdk->IsInitialized()) {
        sdk->Load(platform::AdFormat::Rewarded, _settings.rewardedAdUnitId);
    }
}

void AdsManager::LoadBanner() {
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk == nullptr) {
        return;
    }
    const std::string& unit = _settings.bannerAdUnitId;
    // A banner made anew holds no ad until it reports one.
    _bannerFilled = false;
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
        _platform.mediation->Load(platform::AdFormat::AppOpen, _settings.appOpenAdUnitID);
    }
}

}  // namespace mightmaze
