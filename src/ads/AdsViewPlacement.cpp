// The ad manager's banner and medium rectangle: where they go (named places, or a point in
// screen pixels turned into density-independent units) and when they show. With ads removed
// nothing shows, though a view is still moved.
#include "ads/AdsManager.h"

#include "engine/Engine.h"

namespace mightmaze {

namespace {

// A density-independent unit is 1/160 inch, so a screen's dpi divided by 160 gives the pixels in
// one unit.
constexpr float kMrecWidth = 300.0f;
constexpr float kMrecHeight = 250.0f;
constexpr float kDipsPerInch = 160.0f;

}  // namespace

bool AdsManager::mrecVisible() const {
    return _mrecShown && _isMrecLoaded;
}

bool AdsManager::bannerVisible() const {
    return _bannerShown && _bannerFilled;
}

// At 480 dpi the factor is 3. A screen that reports no positive dpi counts as 1, which also keeps
// ShowMRec(point) from dividing by zero.
float AdsManager::DensityFactor() const {
    const float dpi = engine().screen().dpi;
    return dpi > 0.0f ? dpi / kDipsPerInch : 1.0f;
}

// At 480 dpi this gives 900 x 750 pixels.
engine::Vec2 AdsManager::GetMRecScreenSize() const {
    const float density = DensityFactor();
    return engine::Vec2{kMrecWidth * density, kMrecHeight * density};
}

void AdsManager::ShowBanner(platform::AdViewPosition position) {
    if (_platform.mediation == nullptr) {
        return;
    }
    // The move comes before the check for removed ads in ShowBanner(), so the new place is kept
    // even when nothing is shown.
    _platform.mediation->UpdateBannerPosition(_settings.bannerAdUnitId, position);
    ShowBanner();
}

void AdsManager::ShowBanner() {
    if (_platform.mediation != nullptr && !IsRemoveAds()) {
        _platform.mediation->ShowBanner(_settings.bannerAdUnitId);
        _bannerShown = true;
    }
}

void AdsManager::HideBanner() {
    if (_platform.mediation != nullptr) {
        _platform.mediation->HideBanner(_settings.bannerAdUnitId);
    }
    _bannerShown = false;
}

void AdsManager::ShowMRec(engine::Vec2 point) {
    // The tally keeps the point in pixels as it was given, even without an SDK. The SDK gets
    // units: at 320 dpi, (600, 400) becomes (300, 200).
    _tally.mrecPosition = point;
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
    // Two flags are kept: _isMrecShow says the view is meant to be shown, _mrecShown what was last
    // asked for. Unlike the banner's flag, both are set even without an SDK.
    _isMrecShow = true;
    _mrecShown = true;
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
    _mrecShown = false;
}

// Only _mrecShown is cleared here, so RestoreMRec() still finds _isMrecShow set and shows the view
// again. After HideMRec() it finds it cleared and does nothing.
void AdsManager::ForceHideMrec() {
    if (!_isMrecShow) {
        return;
    }
    if (_platform.mediation != nullptr) {
        _platform.mediation->HideMRec(_settings.mrecAdUnitId);
    }
    _mrecShown = false;
}

}  // namespace mightmaze
