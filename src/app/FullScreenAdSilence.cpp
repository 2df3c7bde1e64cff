/*
 * Works out whether a full-screen ad covers the game and passes each change to the audio
 * controller. SDK events set one flag per ad format, while the fake panel is polled every frame;
 * both ways end in Apply, which combines them.
 */
#include "app/FullScreenAdSilence.h"

#include "ads/AdsManager.h"
#include "platform/IAdMediation.h"
#include "presentation/AudioController.h"

#include <algorithm>

namespace mightmaze {

namespace {

using platform::AdFormat;

constexpr std::array<AdFormat, 3> kFullScreenFormats{AdFormat::Interstitial, AdFormat::Rewarded,
                                                     AdFormat::AppOpen};

}  // namespace

void FullScreenAdSilence::Start() {
    if (m_Mediation == nullptr) {
        return;
    }
    for (size_t i = 0; i < kFullScreenFormats.size(); ++i) {
        platform::AdFormatEvents& events = m_Mediation->events(kFullScreenFormats[i]);
        // The slot `i` ties each handler to its own format, so an interstitial closing does not
        // bring the sound back while an app-open ad is still marked as shown.
        const auto mark = [this, i, alive = std::weak_ptr<bool>(m_Alive)](bool onScreen) {
            if (alive.expired()) {
                return;
            }
            m_OnScreen[i] = onScreen;
            Apply();
        };
        events.displayed.Add([mark](const std::string&, const platform::AdInfo&) { mark(true); });
        events.hidden.Add([mark](const std::string&, const platform::AdInfo&) { mark(false); });
        events.displayFailed.Add([mark](const std::string&, const platform::AdError&,
                                        const platform::AdInfo&) { mark(false); });
    }
}

// The fake interstitial is the ad manager's own panel, with no SDK event: it is read here, at
// the end of the frame that showed or closed it.
void FullScreenAdSilence::LateUpdate() {
    Apply();
}

void FullScreenAdSilence::OnDestroy() {
    m_Alive.reset();
    // Without this, a component destroyed under an ad would leave the game silent, as its handlers
    // no longer act.
    if (m_Silencing && AudioController::Instance != nullptr) {
        AudioController::Instance->SilenceAll(false);
    }
}

void FullScreenAdSilence::Apply() {
    const AdsManager* ads = AdsManager::Instance;
    const bool covered = std::ranges::any_of(m_OnScreen, [](bool shown) { return shown; }) ||
                         (ads != nullptr && ads->isFakeOnScreen());
    // With no audio controller m_Silencing stays as it was, so a later LateUpdate tries the change
    // again.
    if (covered == m_Silencing || AudioController::Instance == nullptr) {
        return;
    }
    m_Silencing = covered;
    AudioController::Instance->SilenceAll(covered);
}

}  // namespace mightmaze
