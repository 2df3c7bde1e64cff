// What the ad manager has done, as the state line and tests read it: the requests it was given,
// the ads displayed and the rewards, counted as they happen.
#pragma once

#include "engine/Math.h"

#include <string>
#include <vector>

namespace mightmaze {

struct AdsTally {
    struct InterstitialRequest {
        std::string placement;
        bool ignoreCapping = false;
        int typeCapping = 0;
    };

    std::vector<InterstitialRequest> interstitialRequests;
    std::vector<std::string> rewardedRequests;
    int appOpenRequests = 0;
    // Ads the SDK reported on screen.
    int interstitialsShown = 0;
    int rewardedShown = 0;
    int appOpenShown = 0;
    int fakeShown = 0;
    // Reward reports from the SDK, and rewards given to the game (at most one per shown ad).
    int rewardsPaid = 0;
    int rewardsGiven = 0;
    // Interstitial requests whose navigation has ended (each ends exactly once).
    int interstitialsDone = 0;
    // The pixel point of the last ShowMRec(point).
    engine::Vec2 mrecPosition;
};

}  // namespace mightmaze
