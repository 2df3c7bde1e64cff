// The ad manager: every navigation goes through ShowInterstitial and every reward through
// ShowRewarded. No ad network is wired in yet, so both complete at once, no app-open ad is
// shown, and the medium rectangle under the result popups is only tracked, not drawn.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace mightmaze {

class AdsManager : public engine::Component {
public:
    // The scene's one ad manager; null before its Awake and after its OnDestroy.
    static AdsManager* Instance;

    struct InterstitialRequest {
        std::string placement;
        bool ignoreCapping = false;
        int typeCapping = 0;
    };

    // Runs `actionDone` exactly once, whether or not an ad was shown.
    void ShowInterstitial(std::function<void()> actionDone, std::string placement,
                          bool ignoreCapping = false, int typeCapping = 0);
    // Runs `callBack` when the reward is earned.
    void ShowRewarded(std::function<void()> callBack, std::string placement);

    // The app-open ad; `isFirstTime` from the loading screen.
    void ShowAOA(bool isFirstTime);

    // The medium-rectangle ad's size in screen pixels (300 x 250 density-independent pixels).
    engine::Vec2 GetMRecScreenSize() const;
    // Shows it at a screen position, or again where it was last shown.
    void ShowMRec(engine::Vec2 position);
    void ShowMRec();
    // Hides it and forgets it was shown.
    void HideMRec();
    // Hides it but keeps it marked as shown, so that ShowMRec() brings it back.
    void ForceHideMrec();
    bool IsMrecShow() const { return _isMrecShow; }
    bool mrecVisible() const { return _mrecVisible; }
    engine::Vec2 mrecPosition() const { return _mrecPosition; }
    int appOpenRequests() const { return _appOpenRequests; }

    // Starts the ad network again if needed and asks every used format to load; the offline
    // guard calls it when the network returns. No network is wired in yet: only counted.
    void TryInitAndRequestAd() { ++_reloadRequests; }
    int reloadRequests() const { return _reloadRequests; }

    // What was asked for, in order (the state line and tests read them).
    const std::vector<InterstitialRequest>& interstitialRequests() const {
        return _interstitialRequests;
    }
    const std::vector<std::string>& rewardedRequests() const { return _rewardedRequests; }
    // Ads actually put on screen; none until an ad network is wired in.
    int interstitialsShown() const { return _interstitialsShown; }
    int rewardedShown() const { return _rewardedShown; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<InterstitialRequest> _interstitialRequests;
    std::vector<std::string> _rewardedRequests;
    int _interstitialsShown = 0;
    int _rewardedShown = 0;
    int _appOpenRequests = 0;
    int _reloadRequests = 0;
    engine::Vec2 _mrecPosition;
    bool _isMrecShow = false;
    bool _mrecVisible = false;
};

}  // namespace mightmaze
