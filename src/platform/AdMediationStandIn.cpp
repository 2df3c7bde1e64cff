/*
 * Writes down what is asked of the ad SDK and turns outcomes into events. A request is recorded
 * and stored without raising an event; CompleteInitialization, FinishLoad and the Fire methods
 * later announce what came of it, with the unit id last stored for the format. FireLoaded makes a
 * full-screen format ready, BeginShow trades that for the place on screen, and FireHidden or
 * FireDisplayFailed gives the place up.
 */
#include "platform/AdMediationStandIn.h"

#include <fmt/format.h>

#include <algorithm>

namespace mightmaze::platform {

// These words are part of the recorded call lines and of AdInfo::adFormat, so changing one changes
// what CallCount has to be asked for.
std::string_view ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Mrec:
            return "mrec";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appopen";
    }
    return "unknown";
}

namespace {

constexpr int kNoFillCode = 204;

}  // namespace

void AdMediationStandIn::Record(std::string_view call) {
    m_Calls.emplace_back(call);
}

void AdMediationStandIn::SetUserId(const std::string& userId) {
    Record("SetUserId");
    m_UserId = userId;
}

void AdMediationStandIn::SetSdkKey(const std::string& sdkKey) {
    Record("SetSdkKey");
    m_SdkKey = sdkKey;
}

void AdMediationStandIn::InitializeSdk() {
    Record("InitializeSdk");
}

void AdMediationStandIn::CompleteInitialization() {
    // Set before the event, so that a handler that asks IsInitialized() gets true.
    m_Initialized = true;
    onSdkInitialized.Invoke();
}

// Returns a copy, so a handler that loads another unit id during an event does not alter the id
// being delivered. The format's number is the index and has to stay below 5, the size of m_Units.
std::string AdMediationStandIn::UnitOf(AdFormat format) const {
    return m_Units[static_cast<int>(format)];
}

// Compares whole lines: after "Load rewarded", "Show rewarded", "Load rewarded" the count is 2 for
// "Load rewarded" and 0 for "Load".
int AdMediationStandIn::CallCount(std::string_view call) const {
    return static_cast<int>(std::count(m_Calls.begin(), m_Calls.end(), call));
}

AdInfo AdMediationStandIn::InfoOf(AdFormat format) const {
    AdInfo info;
    info.adUnitId = UnitOf(format);
    info.networkName = "house";
    info.adFormat = std::string(ToString(format));
    info.revenue = m_Revenue;
    return info;
}

void AdMediationStandIn::Load(AdFormat format, const std::string& adUnitId) {
    Record(fmt::format("Load {}", ToString(format)));
    m_Units[static_cast<int>(format)] = adUnitId;
}

// Looks at m_Fill when the load ends, not when it was asked for, so a SetFill in between decides
// the outcome.
void AdMediationStandIn::FinishLoad(AdFormat format) {
    if (m_Fill) {
        FireLoaded(format);
    } else {
        FireLoadFailed(format);
    }
}

bool AdMediationStandIn::IsReady(AdFormat format, const std::string& /*adUnitId*/) const {
    return m_Ready[static_cast<int>(format)];
}

void AdMediationStandIn::Show(AdFormat format, const std::string& adUnitId) {
    BeginShow(format, adUnitId);
}

bool AdMediationStandIn::BeginShow(AdFormat format, const std::string& adUnitId) {
    // The line and the unit id are kept before the ready check, so a refused show still counts as
    // a call and a failure raised for it carries the id just asked for.
    Record(fmt::format("Show {}", ToString(format)));
    m_Units[static_cast<int>(format)] = adUnitId;
    if (!m_Ready[static_cast<int>(format)]) {
        return false;
    }
    m_Ready[static_cast<int>(format)] = false;
    m_OnScreen = format;
    return true;
}

void AdMediationStandIn::FireLoaded(AdFormat format) {
    // Banners and medium rectangles are not full-screen ads: their entry in m_Ready stays false,
    // so IsReady and BeginShow answer false for them even after a load.
    if (format != AdFormat::Banner && format != AdFormat::Mrec) {
        m_Ready[static_cast<int>(format)] = true;
    }
    events(format).loaded.Invoke(UnitOf(format), InfoOf(format));
}

void AdMediationStandIn::FireLoadFailed(AdFormat format) {
    events(format).loadFailed.Invoke(UnitOf(format), AdError{kNoFillCode, "No fill"});
}

void AdMediationStandIn::FireDisplayed(AdFormat format) {
    events(format).displayed.Invoke(UnitOf(format), InfoOf(format));
}

void AdMediationStandIn::FireDisplayFailed(AdFormat format) {
    // The screen is given up only by the format that holds it: an interstitial that fails while a
    // rewarded ad is up leaves the rewarded ad there. An empty m_OnScreen equals no format.
    if (m_OnScreen == format) {
        m_OnScreen.reset();
    }
    m_Ready[static_cast<int>(format)] = false;
    events(format).displayFailed.Invoke(UnitOf(format), AdError{-1, "Display failed"},
                                        InfoOf(format));
}

void AdMediationStandIn::FireClicked(AdFormat format) {
    events(format).clicked.Invoke(UnitOf(format), InfoOf(format));
}

void AdMediationStandIn::FireHidden(AdFormat format) {
    // Cleared ahead of the event, so that a handler may start the next ad at once;
    // HouseAdMediation::Show refuses while onScreen() holds a format.
    if (m_OnScreen == format) {
        m_OnScreen.reset();
    }
    events(format).hidden.Invoke(UnitOf(format), InfoOf(format));
}

void AdMediationStandIn::FireReward() {
    events(AdFormat::Rewarded)
        .rewardReceived.Invoke(UnitOf(AdFormat::Rewarded), InfoOf(AdFormat::Rewarded));
}

void AdMediationStandIn::FireRevenuePaid(AdFormat format) {
    events(format).revenuePaid.Invoke(UnitOf(format), InfoOf(format));
}

void AdMediationStandIn::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    Record("CreateBanner");
    m_Units[static_cast<int>(AdFormat::Banner)] = adUnitId;
    // A second creation raises createCount to 2 and takes the new position, but visible, width,
    // background and extra parameters stay from before.
    m_Banner.created = true;
    ++m_Banner.createCount;
    m_Banner.position = position;
    m_Banner.point.reset();
}

void AdMediationStandIn::SetBannerExtraParameter(const std::string& /*adUnitId*/,
                                                 const std::string& key, const std::string& value) {
    Record("SetBannerExtraParameter");
    m_Banner.extraParameters[key] = value;
}

void AdMediationStandIn::SetBannerBackgroundColor(const std::string& /*adUnitId*/, AdColor color) {
    Record("SetBannerBackgroundColor");
    m_Banner.background = color;
}

void AdMediationStandIn::SetBannerWidth(const std::string& /*adUnitId*/, float width) {
    Record("SetBannerWidth");
    m_Banner.width = width;
}

void AdMediationStandIn::UpdateBannerPosition(const std::string& /*adUnitId*/,
                                              AdViewPosition position) {
    Record("UpdateBannerPosition");
    m_Banner.position = position;
}

void AdMediationStandIn::ShowBanner(const std::string& /*adUnitId*/) {
    Record("ShowBanner");
    m_Banner.visible = true;
}

void AdMediationStandIn::HideBanner(const std::string& /*adUnitId*/) {
    Record("HideBanner");
    m_Banner.visible = false;
}

void AdMediationStandIn::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    Record("CreateMRec");
    m_Units[static_cast<int>(AdFormat::Mrec)] = adUnitId;
    m_Mrec.created = true;
    ++m_Mrec.createCount;
    m_Mrec.position = position;
    m_Mrec.point.reset();
}

void AdMediationStandIn::UpdateMRecPosition(const std::string& /*adUnitId*/,
                                            AdViewPosition position) {
    Record("UpdateMRecPosition");
    m_Mrec.position = position;
    m_Mrec.point.reset();
}

void AdMediationStandIn::UpdateMRecPosition(const std::string& /*adUnitId*/, engine::Vec2 point) {
    Record("UpdateMRecPosition");
    // position keeps the last named place, so a reader of the state has to look at point first.
    m_Mrec.point = point;
}

void AdMediationStandIn::ShowMRec(const std::string& /*adUnitId*/) {
    Record("ShowMRec");
    m_Mrec.visible = true;
}

void AdMediationStandIn::HideMRec(const std::string& /*adUnitId*/) {
    Record("HideMRec");
    m_Mrec.visible = false;
}

}  // namespace mightmaze::platform
