// The ad manager: every navigation goes through ShowInterstitial and every reward through
// ShowRewarded. No ad network is wired in yet, so both complete at once.
#pragma once

#include "engine/Component.h"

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
};

}  // namespace mightmaze
