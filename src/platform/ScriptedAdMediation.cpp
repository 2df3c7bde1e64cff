/*
 * Passes each request to the base class first and, in instant mode, ends it before the call
 * returns. Callers in that mode must therefore be ready for the answer while still inside their
 * own request.
 */
#include "platform/ScriptedAdMediation.h"

namespace mightmaze::platform {

void ScriptedAdMediation::InitializeSdk() {
    AdMediationStandIn::InitializeSdk();
    if (m_Instant) {
        CompleteInitialization();
    }
}

void ScriptedAdMediation::Load(AdFormat format, const std::string& adUnitId) {
    AdMediationStandIn::Load(format, adUnitId);
    if (m_Instant) {
        FinishLoad(format);
    }
}

void ScriptedAdMediation::Show(AdFormat format, const std::string& adUnitId) {
    if (!BeginShow(format, adUnitId)) {
        // A show the base class turns down still gets an answer in instant mode, as a failed
        // display.
        if (m_Instant) {
            FireDisplayFailed(format);
        }
        return;
    }
    if (m_Instant) {
        FireDisplayed(format);
        FireRevenuePaid(format);
        // The reward comes before the close, and for the rewarded format only.
        if (format == AdFormat::Rewarded) {
            FireReward();
        }
        FireHidden(format);
    }
}

void ScriptedAdMediation::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    AdMediationStandIn::CreateBanner(adUnitId, position);
    if (m_Instant) {
        FinishLoad(AdFormat::Banner);
    }
}

void ScriptedAdMediation::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    AdMediationStandIn::CreateMRec(adUnitId, position);
    if (m_Instant) {
        FinishLoad(AdFormat::Mrec);
    }
}

}  // namespace mightmaze::platform
