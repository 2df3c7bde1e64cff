// What every stand-in for the ad mediation SDK keeps: the calls the game asked of it, which
// full-screen formats are ready, the unit ids, the banner's and medium rectangle's state, the ad
// on screen, and the events it raises. The desktop's house ads and the tests' scripted SDK are
// its two kinds; each decides when loads end and what a shown ad does.
#pragma once

#include "platform/IAdMediation.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mightmaze::platform {

// A banner or medium rectangle as the game has set it up.
struct AdViewState {
    bool created = false;
    int createCount = 0;
    AdViewPosition position = AdViewPosition::BottomCenter;
    // Set by a move to a point (density-independent units), cleared by a move to a name.
    std::optional<engine::Vec2> point;
    bool visible = false;
    float width = 0.0f;
    AdColor background;
    std::map<std::string, std::string> extraParameters;
};

class AdMediationStandIn : public IAdMediation {
public:
    // Whether loads fill, and the made-up revenue of each paid impression, in US dollars.
    AdMediationStandIn(bool fill, double revenue) : m_Fill(fill), m_Revenue(revenue) {}

    void SetUserId(const std::string& userId) override;
    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return m_Initialized; }

    void Load(AdFormat format, const std::string& adUnitId) override;
    bool IsReady(AdFormat format, const std::string& adUnitId) const override;
    void Show(AdFormat format, const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) override;
    void SetBannerWidth(const std::string& adUnitId, float width) override;
    void UpdateBannerPosition(const std::string& adUnitId, AdViewPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
    void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position) override;
    void UpdateMRecPosition(const std::string& adUnitId, engine::Vec2 point) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;

    // Whether later loads fill.
    void SetFill(bool fill) { m_Fill = fill; }
    bool fill() const { return m_Fill; }

    // What the game asked, one line a call ("Load interstitial", "ShowMRec", ...), in order.
    const std::vector<std::string>& calls() const { return m_Calls; }
    int CallCount(std::string_view call) const;
    const std::string& userId() const { return m_UserId; }
    bool sdkKeySet() const { return !m_SdkKey.empty(); }
    // The full-screen ad on screen, if any.
    std::optional<AdFormat> onScreen() const { return m_OnScreen; }
    const AdViewState& banner() const { return m_Banner; }
    const AdViewState& mrec() const { return m_Mrec; }
    // The unit id last passed for a format.
    std::string UnitOf(AdFormat format) const;

    // The SDK's events, raised by its kind when they happen; tests raise them on command, also
    // out of turn as a real SDK might.
    void CompleteInitialization();
    void FireLoaded(AdFormat format);
    void FireLoadFailed(AdFormat format);
    void FireDisplayed(AdFormat format);
    void FireDisplayFailed(AdFormat format);
    void FireClicked(AdFormat format);
    void FireHidden(AdFormat format);
    void FireReward();
    void FireRevenuePaid(AdFormat format);

protected:
    AdInfo InfoOf(AdFormat format) const;
    void Record(std::string_view call);
    // A load ends now, by the fill.
    void FinishLoad(AdFormat format);
    // Records the show; when the format is ready, it is no longer and its ad is on screen.
    // False when none was ready.
    bool BeginShow(AdFormat format, const std::string& adUnitId);

private:
    bool m_Fill;
    double m_Revenue;
    bool m_Initialized = false;
    std::string m_UserId;
    std::string m_SdkKey;
    bool m_Ready[5] = {};
    std::string m_Units[5];
    std::optional<AdFormat> m_OnScreen;
    AdViewState m_Banner;
    AdViewState m_Mrec;
    std::vector<std::string> m_Calls;
};

}  // namespace mightmaze::platform
