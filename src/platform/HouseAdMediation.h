// The desktop's ad mediation SDK: house ads. It starts and loads after a short delay, fills by a
// switch, and keeps a shown full-screen ad on screen until it is closed (a click on its close
// button in the window, the driver's `ad close` or `ad reward`). A rewarded ad pays once its
// countdown has run. Every ad displayed reports a made-up revenue. Time is real time, handed in
// by Advance.
#pragma once

#include "platform/AdMediationStandIn.h"

#include <functional>
#include <vector>

namespace mightmaze::platform {

class HouseAdMediation final : public AdMediationStandIn {
public:
    struct Timing {
        double loadSeconds = 0.5;
        // How long an interstitial's close button stays hidden.
        double interstitialCloseSeconds = 2.0;
        // The rewarded ad's countdown, after which it pays and can be closed.
        double rewardedSeconds = 5.0;
    };

    // `online` (may be empty: always online) says whether the SDK can reach its servers.
    HouseAdMediation(bool fill, Timing timing, std::function<bool()> online);

    void InitializeSdk() override;
    void Load(AdFormat format, const std::string& adUnitId) override;
    void Show(AdFormat format, const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
    // A banner or medium rectangle is paid for when it comes on screen with an ad in it (shown
    // once loaded, or loaded while shown), never for a load that nobody sees.
    void ShowBanner(const std::string& adUnitId) override;
    void ShowMRec(const std::string& adUnitId) override;

    // Lets `seconds` of real time pass: loads end, the countdown runs.
    void Advance(double seconds);

    // What a player does with the ad on screen; false when there is none (or, for a reward, when
    // it is not a rewarded ad). Closing before the countdown has run pays nothing.
    bool CloseAd();
    bool RewardAd();
    // The ad on screen fails to display, or else the next one shown.
    void FailAd();

    // Whether the ad on screen shows its close button yet.
    bool closeButtonShown() const;
    // Seconds left of the rewarded countdown (0 once it has paid).
    double countdownLeft() const;
    bool rewardPaid() const { return m_RewardPaid; }
    bool bannerLoaded() const { return m_BannerLoaded; }
    bool mrecLoaded() const { return m_MrecLoaded; }

private:
    struct PendingLoad {
        AdFormat format;
        double left;
    };

    bool Online() const { return !m_Online || m_Online(); }

    Timing m_Timing;
    std::function<bool()> m_Online;
    std::vector<PendingLoad> m_Pending;
    bool m_InitPending = false;
    double m_InitLeft = 0.0;
    double m_OnScreenFor = 0.0;
    bool m_RewardPaid = false;
    bool m_FailNext = false;
    bool m_BannerLoaded = false;
    bool m_MrecLoaded = false;
};

}  // namespace mightmaze::platform
