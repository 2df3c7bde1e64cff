// An ad mediation SDK that records what the game asks of it and fires every event on command, for
// tests. In instant mode it answers at once instead: it starts when asked, every load fills (or
// fails, without fill), and a shown ad plays out inside the call (displayed, paid, rewarded,
// closed), as if the player watched each ad to its end in no time.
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

class ScriptedAdMediation : public IAdMediation {
public:
    struct Options {
        bool instant = false;
        bool fill = true;
        // The made-up revenue of each paid impression, in US dollars.
        double revenue = 0.0015;
    };

    ScriptedAdMediation() : ScriptedAdMediation(Options{}) {}
    explicit ScriptedAdMediation(Options options) : m_Options(options) {}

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

    // Events on command.
    void CompleteInitialization();
    void FireLoaded(AdFormat format);
    void FireLoadFailed(AdFormat format);
    void FireDisplayed(AdFormat format);
    void FireDisplayFailed(AdFormat format);
    void FireClicked(AdFormat format);
    void FireHidden(AdFormat format);
    void FireReward();
    void FireRevenuePaid(AdFormat format);

    // Whether later loads fill.
    void SetFill(bool fill) { m_Options.fill = fill; }
    bool fill() const { return m_Options.fill; }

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

protected:
    AdInfo InfoOf(AdFormat format) const;
    void Record(std::string_view call);
    // The load of a full-screen format ends now, by the fill.
    void FinishLoad(AdFormat format);
    const Options& options() const { return m_Options; }
    void SetOnScreen(std::optional<AdFormat> format) { m_OnScreen = format; }
    void MarkReady(AdFormat format, bool ready) { m_Ready[static_cast<int>(format)] = ready; }

private:
    Options m_Options;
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
