// The ad mediation SDK of the tests: it records what the game asks of it and leaves every event
// to the test (AdMediationStandIn's Fire*). In instant mode it answers at once instead: it starts
// when asked, every load fills (or fails, without fill), and a shown ad plays out inside the call
// (displayed, paid, rewarded, closed), as if the player watched each ad to its end in no time.
#pragma once

#include "platform/AdMediationStandIn.h"

namespace mightmaze::platform {

class ScriptedAdMediation final : public AdMediationStandIn {
public:
    struct Options {
        bool instant = false;
        bool fill = true;
        // The made-up revenue of each paid impression, in US dollars.
        double revenue = 0.0015;
    };

    ScriptedAdMediation() : ScriptedAdMediation(Options{}) {}
    explicit ScriptedAdMediation(Options options)
        : AdMediationStandIn(options.fill, options.revenue), m_Instant(options.instant) {}

    void InitializeSdk() override;
    void Load(AdFormat format, const std::string& adUnitId) override;
    void Show(AdFormat format, const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;

private:
    bool m_Instant;
};

}  // namespace mightmaze::platform
