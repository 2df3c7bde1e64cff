/*
 * Plays out house ads on a clock that the caller drives. Initialization, loads and view creations
 * are recorded by the base class and then wait for Advance, which counts their time down and
 * raises the events. Show puts a ready ad on screen, after which Advance, RewardAd, CloseAd and
 * FailAd bring it to its reward or its end. Handlers run inside these calls and may call back in,
 * so flags are set before the events they guard.
 */
#include "platform/HouseAdMediation.h"

#include <algorithm>
#include <utility>

namespace mightmaze::platform {

namespace {

// The made-up revenue of each house ad displayed, in US dollars.
constexpr double kHouseRevenue = 0.0015;

}  // namespace

HouseAdMediation::HouseAdMediation(bool fill, Timing timing, std::function<bool()> online)
    : AdMediationStandIn(fill, kHouseRevenue), m_Timing(timing), m_Online(std::move(online)) {}

void HouseAdMediation::InitializeSdk() {
    AdMediationStandIn::InitializeSdk();
    m_InitPending = true;
    m_InitLeft = m_Timing.loadSeconds;
}

void HouseAdMediation::Load(AdFormat format, const std::string& adUnitId) {
    AdMediationStandIn::Load(format, adUnitId);
    m_Pending.push_back({format, m_Timing.loadSeconds});
}

void HouseAdMediation::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    AdMediationStandIn::CreateBanner(adUnitId, position);
    m_BannerLoaded = false;
    m_Pending.push_back({AdFormat::Banner, m_Timing.loadSeconds});
}

void HouseAdMediation::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    AdMediationStandIn::CreateMRec(adUnitId, position);
    m_Pending.push_back({AdFormat::Mrec, m_Timing.loadSeconds});
}

void HouseAdMediation::ShowBanner(const std::string& adUnitId) {
    // Read before the base class sets visible. A repeated ShowBanner pays nothing, while hiding
    // and showing a loaded banner pays again.
    const bool cameOn = !banner().visible && m_BannerLoaded;
    AdMediationStandIn::ShowBanner(adUnitId);
    if (cameOn) {
        FireRevenuePaid(AdFormat::Banner);
    }
}

void HouseAdMediation::ShowMRec(const std::string& adUnitId) {
    const bool cameOn = !mrec().visible && m_MrecLoaded;
    AdMediationStandIn::ShowMRec(adUnitId);
    if (cameOn) {
        FireRevenuePaid(AdFormat::Mrec);
    }
}

void HouseAdMediation::Show(AdFormat format, const std::string& adUnitId) {
    if (onScreen()) {
        // One full-screen ad at a time, as on a phone.
        Record("Show refused: an ad is on screen");
        FireDisplayFailed(format);
        return;
    }
    if (!BeginShow(format, adUnitId)) {
        FireDisplayFailed(format);
        return;
    }
    // Used up by a show that got this far; refused shows leave it waiting. BeginShow has already
    // put the ad on screen, and FireDisplayFailed takes it off again.
    if (m_FailNext) {
        m_FailNext = false;
        FireDisplayFailed(format);
        return;
    }
    m_OnScreenFor = 0.0;
    m_RewardPaid = false;
    FireDisplayed(format);
    FireRevenuePaid(format);
}

void HouseAdMediation::Advance(double seconds) {
    if (m_InitPending) {
        m_InitLeft -= seconds;
        // The time goes on running while offline, so initialization completes at the first Advance
        // after the wait that finds Online() true.
        if (m_InitLeft <= 0.0 && Online()) {
            m_InitPending = false;
            CompleteInitialization();
        }
    }
    if (onScreen()) {
        m_OnScreenFor += seconds;
        if (*onScreen() == AdFormat::Rewarded && !m_RewardPaid &&
            m_OnScreenFor >= m_Timing.rewardedSeconds) {
            // Set before the event, so that a handler that calls RewardAd does not cause a second
            // reward.
            m_RewardPaid = true;
            FireReward();
        }
    }
    // Loads that end now are taken out first: their handlers may ask for new loads.
    std::vector<PendingLoad> ended;
    for (PendingLoad& load : m_Pending) {
        load.left -= seconds;
    }
    // Waiting loads move to the front and due ones to the back, both in the order asked. With 0.5
    // s and 0.25 s left, a step of 0.25 s keeps the first and ends the second, as 0 counts as due.
    const auto due = std::stable_partition(m_Pending.begin(), m_Pending.end(),
                                           [](const PendingLoad& load) { return load.left > 0.0; });
    ended.assign(due, m_Pending.end());
    m_Pending.erase(due, m_Pending.end());
    for (const PendingLoad& load : ended) {
        const bool filled = fill() && Online();
        // A view already on screen is seen as soon as its ad arrives.
        bool seen = false;
        if (load.format == AdFormat::Banner) {
            // Worked out before m_BannerLoaded changes, so a reload under a visible, loaded banner
            // pays nothing more. If the banner is hidden and the loaded handler shows it,
            // ShowBanner pays and seen stays false, which makes one payment.
            seen = filled && !m_BannerLoaded && banner().visible;
            m_BannerLoaded = filled;
        } else if (load.format == AdFormat::Mrec) {
            seen = filled && !m_MrecLoaded && mrec().visible;
            m_MrecLoaded = m_MrecLoaded || filled;
        }
        if (filled) {
            FireLoaded(load.format);
            if (seen) {
                FireRevenuePaid(load.format);
            }
        } else {
            FireLoadFailed(load.format);
        }
    }
}

bool HouseAdMediation::closeButtonShown() const {
    if (!onScreen()) {
        return false;
    }
    return *onScreen() == AdFormat::Rewarded ? m_RewardPaid
                                             : m_OnScreenFor >= m_Timing.interstitialCloseSeconds;
}

double HouseAdMediation::countdownLeft() const {
    if (!onScreen() || *onScreen() != AdFormat::Rewarded || m_RewardPaid) {
        return 0.0;
    }
    return std::max(0.0, m_Timing.rewardedSeconds - m_OnScreenFor);
}

// Closes whether or not closeButtonShown() is true; a rewarded ad closed early brings no reward.
bool HouseAdMediation::CloseAd() {
    if (!onScreen()) {
        return false;
    }
    FireHidden(*onScreen());
    return true;
}

bool HouseAdMediation::RewardAd() {
    if (onScreen() != AdFormat::Rewarded) {
        return false;
    }
    if (!m_RewardPaid) {
        m_RewardPaid = true;
        FireReward();
    }
    // CloseAd looks at the screen again, so the result is false when the reward handler already
    // closed the ad.
    return CloseAd();
}

void HouseAdMediation::FailAd() {
    if (onScreen()) {
        FireDisplayFailed(*onScreen());
        return;
    }
    // Kept as a flag, so several calls with no ad on screen fail one show.
    m_FailNext = true;
}

}  // namespace mightmaze::platform
