// The native-ad SDK: one request per loader; the ad's parts (icon, ad-choices logo, texts) come
// back for the game to lay out, and the game registers its objects with the ad so that views and
// clicks are counted.
#pragma once

#include "engine/Event.h"

#include <memory>
#include <string>

namespace mightmaze::platform {

struct NativeAd {
    // Names of the textures the SDK supplies (the desktop's house art).
    std::string iconTexture;
    std::string adChoicesLogoTexture;
    std::string headline;
    std::string callToAction;
    std::string advertiser;
};

// The parts of an ad the game registers its objects as.
enum class NativeAdAsset { Icon, AdChoicesLogo, Headline, CallToAction, Advertiser };

class INativeAdLoader {
public:
    virtual ~INativeAdLoader() = default;

    engine::Event<std::shared_ptr<NativeAd>> onAdLoaded;
    engine::Event<std::string> onAdFailedToLoad;
    engine::Event<> onAdClicked;

    // A plain request: no targeting, no extras.
    virtual void LoadAd() = 0;
    // Tells the SDK which object of the game shows `asset` of the ad.
    virtual void RegisterObject(NativeAdAsset asset, const std::string& objectName) = 0;
};

class INativeAdSdk {
public:
    virtual ~INativeAdSdk() = default;
    virtual std::unique_ptr<INativeAdLoader> CreateLoader(const std::string& adUnitId) = 0;
};

}  // namespace mightmaze::platform
