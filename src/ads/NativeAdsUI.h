// A native ad laid out by the game: one request when the view first runs (unless ads are
// removed); the ad that arrives fills the icon, the ad-choices logo and the three texts on the
// view's next frame, and the view registers them with the ad.
#pragma once

#include "engine/Component.h"
#include "platform/INativeAdSdk.h"

#include <memory>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace mightmaze {

class NativeAdsUI : public engine::Component {
public:
    struct Views {
        int siblingIndex = 0;
        engine::GameObject* content = nullptr;
        engine::Image* icon = nullptr;
        engine::Image* adChoices = nullptr;
        engine::Text* adHeadline = nullptr;
        engine::Text* adCallToAction = nullptr;
        engine::Text* adAdvertiser = nullptr;
    };

    // Scene settings and the SDK (which must outlive the view).
    void Configure(Views views, platform::INativeAdSdk* sdk);

    bool nativeAdLoaded = false;
    std::shared_ptr<platform::NativeAd> nativeAd;

protected:
    void Start() override;
    void Update() override;

private:
    void RequestNativeAd();
    void HandleNativeAdLoaded(std::shared_ptr<platform::NativeAd> ad);

    Views _views;
    platform::INativeAdSdk* _sdk = nullptr;
    std::unique_ptr<platform::INativeAdLoader> _loader;
};

}  // namespace mightmaze
