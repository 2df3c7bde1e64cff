// The ad mediation SDK as the game calls it: start-up, loading, the ready test, showing the
// full-screen formats, the banner and medium-rectangle views, and one set of events per format.
// Events are raised on the main thread.
#pragma once

#include "engine/Event.h"
#include "engine/Math.h"

#include <string>
#include <string_view>

namespace mightmaze::platform {

enum class AdFormat { Banner, Mrec, Interstitial, Rewarded, AppOpen };

// "banner", "mrec", "interstitial", "rewarded", "appopen": the names of the state line.
std::string_view ToString(AdFormat format);

inline constexpr AdFormat kAllAdFormats[] = {AdFormat::Interstitial, AdFormat::Rewarded,
                                             AdFormat::Banner, AdFormat::Mrec, AdFormat::AppOpen};

// The SDK's named places for a banner or medium rectangle.
enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// What the SDK tells about one ad.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string adFormat;
    std::string placement;
    double revenue = 0.0;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// The events of one format; each handler gets the ad unit id first.
struct AdFormatEvents {
    engine::Event<std::string, AdInfo> loaded;
    engine::Event<std::string, AdError> loadFailed;
    engine::Event<std::string, AdInfo> displayed;
    engine::Event<std::string, AdError, AdInfo> displayFailed;
    engine::Event<std::string, AdInfo> clicked;
    engine::Event<std::string, AdInfo> hidden;
    engine::Event<std::string, AdInfo> revenuePaid;
    engine::Event<std::string, AdInfo> rewardReceived;
    engine::Event<std::string, AdInfo> expanded;
    engine::Event<std::string, AdInfo> collapsed;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    // Raised when the SDK has started (it may be raised again after a re-start).
    engine::Event<> onSdkInitialized;
    AdFormatEvents& events(AdFormat format) { return m_Events[static_cast<int>(format)]; }

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // The full-screen formats: interstitial, rewarded and app-open.
    virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
    virtual void Show(AdFormat format, const std::string& adUnitId) = 0;

    virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) = 0;
    virtual void SetBannerWidth(const std::string& adUnitId, float width) = 0;
    virtual void UpdateBannerPosition(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position) = 0;
    // A corner in density-independent units from the screen's top left.
    virtual void UpdateMRecPosition(const std::string& adUnitId, engine::Vec2 point) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;

private:
    AdFormatEvents m_Events[5];
};

}  // namespace mightmaze::platform
