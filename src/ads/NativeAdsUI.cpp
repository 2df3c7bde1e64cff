/*
 * Requests one native ad and puts its pictures and texts into the game's own widgets. Start sends
 * the request through a loader that the view owns, and the loaded handler only stores the ad and
 * raises a flag. Update sees the flag, shows the content and fills it, then registers the filled
 * widgets through the same loader, which must therefore live as long as the view uses the ad.
 */
#include "ads/NativeAdsUI.h"

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/RemoteConfigControl.h"

#include <algorithm>

namespace mightmaze {

void NativeAdsUI::BindParts(engine::PartBinder& parts) {
    parts.Bind(_content, "_content");
    parts.Bind(_icon, "_icon");
    parts.Bind(_adChoices, "_adChoices");
    parts.Bind(_adHeadline, "_adHeadline");
    parts.Bind(_adCallToAction, "_adCallToAction");
    parts.Bind(_adAdvertiser, "_adAdvertiser");
}

void NativeAdsUI::Configure(int siblingIndex, platform::INativeAdSdk* sdk) {
    _siblingIndex = siblingIndex;
    _sdk = sdk;
}

void NativeAdsUI::Start() {
    // Without an ad manager, ads count as not removed and the request is made.
    if (AdsManager::Instance == nullptr || !AdsManager::Instance->IsRemoveAds()) {
        RequestNativeAd();
    }
    // Hiding the content after the request is harmless even if the ad arrives during the call,
    // because only Update shows it.
    engine::SetActive(_content, false);
}

void NativeAdsUI::RequestNativeAd() {
    if (_sdk == nullptr) {
        return;
    }
    static const RemoteConfigValues kDefaults;
    const std::string& unit = RemoteConfigControl::Instance != nullptr
                                  ? RemoteConfigControl::Instance->NATIVE_AD_UNIT_ID
                                  : kDefaults.NATIVE_AD_UNIT_ID;
    _loader = _sdk->CreateLoader(unit);
    // The handlers are added before LoadAd so that no report is missed. This one holds a Ref
    // instead of the bare pointer: an ad that arrives after the view has gone is dropped.
    _loader->onAdLoaded.Add([self = engine::Ref(this)](std::shared_ptr<platform::NativeAd> ad) {
        if (NativeAdsUI* view = self.Get()) {
            view->HandleNativeAdLoaded(std::move(ad));
        }
    });
    // A failed request is not repeated; a click needs nothing of the view.
    _loader->onAdFailedToLoad.Add([](const std::string&) {});
    _loader->onAdClicked.Add([] {});
    _loader->LoadAd();
}

void NativeAdsUI::HandleNativeAdLoaded(std::shared_ptr<platform::NativeAd> ad) {
    nativeAd = std::move(ad);
    nativeAdLoaded = true;
}

void NativeAdsUI::Update() {
    if (!nativeAdLoaded || nativeAd == nullptr) {
        return;
    }
    // Cleared first, so each arrival is laid out once. The ad itself stays in nativeAd.
    nativeAdLoaded = false;
    engine::SetActive(_content, true);
    // A negative index would turn into a huge size_t, so it is raised to 0.
    transform()->SetSiblingIndex(static_cast<size_t>(std::max(0, _siblingIndex)));
    using platform::NativeAdAsset;
    const auto show = [&](engine::Image* image, const std::string& texture, NativeAdAsset asset) {
        if (image != nullptr) {
            image->sprite = texture;
            _loader->RegisterObject(asset, image->gameObject()->name());
        }
    };
    // Writes the text now and hands back the registration as a second step, so all three texts are
    // in place before the first label is registered. The returned step copies label and asset,
    // since the parameters are gone by the time it runs; with no label it does nothing.
    const auto write = [&](engine::Text* label, const std::string& text, NativeAdAsset asset) {
        if (label != nullptr) {
            label->text = text;
        }
        return [this, label, asset] {
            if (label != nullptr) {
                _loader->RegisterObject(asset, label->gameObject()->name());
            }
        };
    };
    show(_icon.Get(), nativeAd->iconTexture, NativeAdAsset::Icon);
    show(_adChoices.Get(), nativeAd->adChoicesLogoTexture, NativeAdAsset::AdChoicesLogo);
    const auto headline = write(_adHeadline.Get(), nativeAd->headline, NativeAdAsset::Headline);
    const auto action =
        write(_adCallToAction.Get(), nativeAd->callToAction, NativeAdAsset::CallToAction);
    const auto advertiser =
        write(_adAdvertiser.Get(), nativeAd->advertiser, NativeAdAsset::Advertiser);
    headline();
    action();
    advertiser();
}

}  // namespace mightmaze
