// The ad manager's stand-ins for a missing interstitial: the fake one (the medium rectangle in a
// full-screen panel, the game stopped until its close button) and the looped one, asked for
// every `inter_ad_loop_time` seconds with a countdown banner in its last three.
#include "ads/AdsManager.h"

#include "ads/AdsShared.h"
#include "engine/Engine.h"

namespace mightmaze {

namespace {

constexpr float kLoopWarningSeconds = 3.0f;
constexpr const char* kLoopPlacement = "loop_ads";

}  // namespace

void AdsManager::ShowIntersFake() {
    if (!_isMrecLoaded) {
        return;
    }
    // The game stands still under it, as under every full-screen ad; the hold is counted, so the
    // leave question or the offline blocker holding it too keep it held after the fake closes.
    if (!_isFakeOnScreen) {
        engine().time().Hold();
    }
    _timeCloseIntersAds = UnscaledNow();
    ++_tally.fakeShown;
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
    if (_isFakeOnScreen) {
        engine().time().Release();
    }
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
    co_await engine::WaitForSeconds{static_cast<float>(ads::RemoteValues().inter_ad_loop_time) -
                                    kLoopWarningSeconds};
    platform::IAdMediation* sdk = _platform.mediation;
    if (sdk != nullptr &&
        sdk->IsReady(platform::AdFormat::Interstitial, _settings.interstitialAdUnitId)) {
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

}  // namespace mightmaze
