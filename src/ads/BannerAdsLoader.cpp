/*
 * Asks AdsManager for the banner on enable and hides it on disable, doing nothing without an
 * instance.
 */
#include "ads/BannerAdsLoader.h"

#include "ads/AdsManager.h"

namespace mightmaze {

void BannerAdsLoader::OnEnable() {
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->ShowBanner();
    }
}

void BannerAdsLoader::OnDisable() {
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->HideBanner();
    }
}

}  // namespace mightmaze
