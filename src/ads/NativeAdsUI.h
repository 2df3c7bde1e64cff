// A native ad laid out by the game: one request when the view first runs (unless ads are
// removed); the ad that arrives fills the icon, the ad-choices logo and the three texts on the
// view's next frame, and the view registers them with the ad.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PartBinder.h"
#include "engine/ui/Text.h"
#include "platform/INativeAdSdk.h"

#include <memory>

namespace mightmaze {

class NativeAdsUI : public engine::Component {
public:
    // Finds its parts by the names the scene built them with.
    void BindParts(engine::PartBinder& parts);
    // Scene settings: the place among its siblings the ad takes in the drawing order once it
    // fills (where it was built), and the SDK (which must outlive the view).
    void Configure(int siblingIndex, platform::INativeAdSdk* sdk);

    bool nativeAdLoaded = false;
    std::shared_ptr<platform::NativeAd> nativeAd;

protected:
    void Start() override;
    void Update() override;

private:
    void RequestNativeAd();
    void HandleNativeAdLoaded(std::shared_ptr<platform::NativeAd> ad);

    int _siblingIndex = 0;
    engine::Ref<engine::GameObject> _content;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _adChoices;
    engine::Ref<engine::Text> _adHeadline;
    engine::Ref<engine::Text> _adCallToAction;
    engine::Ref<engine::Text> _adAdvertiser;
    platform::INativeAdSdk* _sdk = nullptr;
    std::unique_ptr<platform::INativeAdLoader> _loader;
};

}  // namespace mightmaze
