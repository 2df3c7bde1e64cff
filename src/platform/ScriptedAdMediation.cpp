/*
 * Keeps a log of the requests made to it and turns them into ad events, either at once or when a
 * test fires them. Load, CreateBanner and CreateMRec remember the unit id and, in instant mode, go
 * through FinishLoad to the loaded or loadFailed event; Show uses up the ready flag that
 * FireLoaded set. Outside instant mode these calls only change state, and the test drives the rest
 * with CompleteInitialization, FinishLoad's two outcomes and the other Fire methods. State is
 * updated before an event goes out, so a listener that calls back in sees the new state.
 */
#include "platform/ScriptedAdMediation.h"

#include <fmt/format.h>

#include <algorithm>

namespace mightmaze::platform {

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
    // Reached only by a value outside the enum, since every named format returns from the switch.
    return "unknown";
}

namespace {

constexpr int kNoFillCode = 204;

}  // namespace

void ScriptedAdMediation::Record(std::string_view call) {
    m_Calls.emplace_back(call);
}

void ScriptedAdMediation::SetUserId(const std::string& userId) {
    Record("SetUserId");
    m_UserId = userId;
}

// The log gets the call's name without the key; the public interface tells only whether a
// non-empty key was set.
void ScriptedAdMediation::SetSdkKey(const std::string& sdkKey) {
    Record("SetSdkKey");
    m_SdkKey = sdkKey;
}

void ScriptedAdMediation::InitializeSdk() {
    Record("InitializeSdk");
    if (m_Options.instant) {
        CompleteInitialization();
    }
}

void ScriptedAdMediation::CompleteInitialization() {
    // Set before the event, so that a listener asking IsInitialized() already gets true.
    m_Initialized = true;
    onSdkInitialized.Invoke();
}

// The format's integer value is the index here and in m_Ready; both arrays hold five entries, so
// it must stay between 0 and 4. A format that was never loaded, shown or created gives an empty
// id.
std::string ScriptedAdMediation::UnitOf(AdFormat format) const {
    return m_Units[static_cast<int>(format)];
}

// Matches whole log lines, not prefixes: after two interstitial loads, "Load interstitial" counts
// 2 and "Load" counts 0.
int ScriptedAdMediation::CallCount(std::string_view call) const {
    return static_cast<int>(std::count(m_Calls.begin(), m_Calls.end(), call));
}

AdInfo ScriptedAdMediation::InfoOf(AdFormat format) const {
    AdInfo info;
    info.adUnitId = UnitOf(format);
    info.networkName = "house";
    info.adFormat = std::string(ToString(format));
    info.revenue = m_Options.revenue;
    return info;
}

void ScriptedAdMediation::Load(AdFormat format, const std::string& adUnitId) {
    Record(fmt::format("Load {}", ToString(format)));
    m_Units[static_cast<int>(format)] = adUnitId;
    if (m_Options.instant) {
        FinishLoad(format);
    }
}

void ScriptedAdMediation::FinishLoad(AdFormat format) {
    if (m_Options.fill) {
        FireLoaded(format);
    } else {
        FireLoadFailed(format);
    }
}

bool ScriptedAdMediation::IsReady(AdFormat format, const std::string& /*adUnitId*/) const {
    return m_Ready[static_cast<int>(format)];
}

void ScriptedAdMediation::Show(AdFormat format, const std::string& adUnitId) {
    Record(fmt::format("Show {}", ToString(format)));
    m_Units[static_cast<int>(format)] = adUnitId;
    // With no ad ready, nothing reaches the screen. Instant mode reports the failure itself;
    // otherwise the test decides whether to call FireDisplayFailed.
    if (!m_Ready[static_cast<int>(format)]) {
        if (m_Options.instant) {
            FireDisplayFailed(format);
        }
        return;
    }
    // Cleared before the events below: in instant mode a listener may load the next ad from inside
    // one of them, and clearing afterwards would wipe out that new ready flag.
    m_Ready[static_cast<int>(format)] = false;
    m_OnScreen = format;
    if (m_Options.instant) {
        FireDisplayed(format);
        FireRevenuePaid(format);
        if (format == AdFormat::Rewarded) {
            FireReward();
        }
        FireHidden(format);
    }
}

void ScriptedAdMediation::FireLoaded(AdFormat format) {
    // Banners and medium rectangles are shown through their own calls, so a load leaves their
    // ready flag alone. For the other formats the flag is set before the event, which lets a
    // listener call Show straight away.
    if (format != AdFormat::Banner && format != AdFormat::Mrec) {
        m_Ready[static_cast<int>(format)] = true;
    }
    events(format).loaded.Invoke(UnitOf(format), InfoOf(format));
}

// Leaves the ready flag as it was, so an ad loaded earlier can still be shown after a later load
// fails.
void ScriptedAdMediation::FireLoadFailed(AdFormat format) {
    events(format).loadFailed.Invoke(UnitOf(format), AdError{kNoFillCode, "No fill"});
}

// Only sends the event: the on-screen format is set by Show, so firing this alone leaves
// onScreen() unchanged.
void ScriptedAdMediation::FireDisplayed(AdFormat format) {
    events(format).displayed.Invoke(UnitOf(format), InfoOf(format));
}

void ScriptedAdMediation::FireDisplayFailed(AdFormat format) {
    // A failure of one format must not clear another that is on screen.
    if (m_OnScreen == format) {
        m_OnScreen.reset();
    }
    m_Ready[static_cast<int>(format)] = false;
    events(format).displayFailed.Invoke(UnitOf(format), AdError{-1, "Display failed"},
                                        InfoOf(format));
}

void ScriptedAdMediation::FireClicked(AdFormat format) {
    events(format).clicked.Invoke(UnitOf(format), InfoOf(format));
}

void ScriptedAdMediation::FireHidden(AdFormat format) {
    // The screen is freed before the event, so a listener that shows another ad from it does not
    // have that ad's on-screen mark erased afterwards.
    if (m_OnScreen == format) {
        m_OnScreen.reset();
    }
    events(format).hidden.Invoke(UnitOf(format), InfoOf(format));
}

void ScriptedAdMediation::FireReward() {
    events(AdFormat::Rewarded).rewardReceived.Invoke(UnitOf(AdFormat::Rewarded),
                                                     InfoOf(AdFormat::Rewarded));
}

void ScriptedAdMediation::FireRevenuePaid(AdFormat format) {
    events(format).revenuePaid.Invoke(UnitOf(format), InfoOf(format));
}

// Creating again keeps visibility, width, colour and extra parameters, and raises createCount,
// which lets a test notice a second creation. No "Load banner" line is logged, even though instant
// mode finishes a load here.
void ScriptedAdMediation::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    Record("CreateBanner");
    m_Units[static_cast<int>(AdFormat::Banner)] = adUnitId;
    m_Banner.created = true;
    ++m_Banner.createCount;
    m_Banner.position = position;
    m_Banner.point.reset();
    if (m_Options.instant) {
        FinishLoad(AdFormat::Banner);
    }
}

void ScriptedAdMediation::SetBannerExtraParameter(const std::string& /*adUnitId*/,
                                                  const std::string& key,
                                                  const std::string& value) {
    Record("SetBannerExtraParameter");
    m_Banner.extraParameters[key] = value;
}

void ScriptedAdMediation::SetBannerBackgroundColor(const std::string& /*adUnitId*/,
                                                   AdColor color) {
    Record("SetBannerBackgroundColor");
    m_Banner.background = color;
}

void ScriptedAdMediation::SetBannerWidth(const std::string& /*adUnitId*/, float width) {
    Record("SetBannerWidth");
    m_Banner.width = width;
}

void ScriptedAdMediation::UpdateBannerPosition(const std::string& /*adUnitId*/,
                                               AdViewPosition position) {
    Record("UpdateBannerPosition");
    m_Banner.position = position;
}

void ScriptedAdMediation::ShowBanner(const std::string& /*adUnitId*/) {
    Record("ShowBanner");
    m_Banner.visible = true;
}

void ScriptedAdMediation::HideBanner(const std::string& /*adUnitId*/) {
    Record("HideBanner");
    m_Banner.visible = false;
}

void ScriptedAdMediation::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    Record("CreateMRec");
    m_Units[static_cast<int>(AdFormat::Mrec)] = adUnitId;
    m_Mrec.created = true;
    ++m_Mrec.createCount;
    m_Mrec.position = position;
    m_Mrec.point.reset();
    if (m_Options.instant) {
        FinishLoad(AdFormat::Mrec);
    }
}

void ScriptedAdMediation::UpdateMRecPosition(const std::string& /*adUnitId*/,
                                             AdViewPosition position) {
    Record("UpdateMRecPosition");
    m_Mrec.position = position;
    m_Mrec.point.reset();
}

// Keeps the last named position; a set point is what tells that the view was placed by
// coordinates. Both overloads log the same line, so CallCount adds them together.
void ScriptedAdMediation::UpdateMRecPosition(const std::string& /*adUnitId*/,
                                             engine::Vec2 point) {
    Record("UpdateMRecPosition");
    m_Mrec.point = point;
}

void ScriptedAdMediation::ShowMRec(const std::string& /*adUnitId*/) {
    Record("ShowMRec");
    m_Mrec.visible = true;
}

void ScriptedAdMediation::HideMRec(const std::string& /*adUnitId*/) {
    Record("HideMRec");
    m_Mrec.visible = false;
}

}  // namespace mightmaze::platform
