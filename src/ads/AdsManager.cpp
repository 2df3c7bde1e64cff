#include "ads/AdsManager.h"

#include "engine/Engine.h"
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

void AdsManager::ShowAOA(bool /*isFirstTime*/) {
    ++_appOpenRequests;
}

engine::Vec2 AdsManager::GetMRecScreenSize() const {
    // Density-independent pixels are 1/160 inch.
    const float dpi = engine().screen().dpi;
    const float density = dpi > 0.0f ? dpi / 160.0f : 1.0f;
    return engine::Vec2{300.0f * density, 250.0f * density};
}

void AdsManager::ShowMRec(engine::Vec2 position) {
    _mrecPosition = position;
    _isMrecShow = true;
    _mrecVisible = true;
}

void AdsManager::ShowMRec() {
    _isMrecShow = true;
    _mrecVisible = true;
}

void AdsManager::HideMRec() {
    _isMrecShow = false;
    _mrecVisible = false;
}

void AdsManager::ForceHideMrec() {
    _mrecVisible = false;
}

}  // namespace mightmaze
