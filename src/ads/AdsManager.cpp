#include "ads/AdsManager.h"

#include "engine/Log.h"

#include <utility>

namespace mightmaze {

AdsManager* AdsManager::Instance = nullptr;

void AdsManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        spdlog::warn("AdsManager: a second ad manager replaces the registered one");
    }
    Instance = this;
}

void AdsManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void AdsManager::ShowInterstitial(std::function<void()> actionDone, std::string placement,
                                  bool ignoreCapping, int typeCapping) {
    _interstitialRequests.push_back({std::move(placement), ignoreCapping, typeCapping});
    if (actionDone) {
        actionDone();
    }
}

void AdsManager::ShowRewarded(std::function<void()> callBack, std::string placement) {
    _rewardedRequests.push_back(std::move(placement));
    if (callBack) {
        callBack();
    }
}

}  // namespace mightmaze
