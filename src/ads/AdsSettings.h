// The ad account's values and the ad manager's scene settings, read from the content file
// "Ads/AdsSettings". The SDK key and the unit ids are kept out of the code and out of the log.
#pragma once

#include "engine/Resources.h"
#include "engine/Result.h"
#include "platform/IAdMediation.h"

#include <cstdint>
#include <string>

namespace mightmaze {

struct AdsSettings {
    // Flags of AdsManager::TypeAds.
    std::uint32_t typeAds = 1 | 2 | 4 | 8;
    bool isShowBannerOnLoad = false;
    platform::AdViewPosition defaultBannerPosition = platform::AdViewPosition::BottomCenter;
    bool isShowMRECWhenIntersFailed = false;
    platform::AdViewPosition defaultMRECPosition = platform::AdViewPosition::Centered;
    float timeDelayShowBtnCloseIntersFake = 5.0f;

    std::string adSdkKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string mrecAdUnitId;
    std::string appOpenAdUnitID;
};

inline constexpr const char* kAdsSettingsAsset = "Ads/AdsSettings";

// Whether the texts have the forms of the ad account: a key of 86 letters, digits, "_" and "-",
// and unit ids of 16 lowercase hexadecimal digits.
bool IsAdSdkKeyForm(const std::string& key);
bool IsAdUnitIdForm(const std::string& unitId);

// The settings from `resources`. A file that is missing or malformed, or an account value of the
// wrong form, is an error naming the entry (never its value).
engine::Result<AdsSettings> LoadAdsSettings(const engine::Resources& resources);

}  // namespace mightmaze
