/*
 * Keeps a shared list of live loaders and gives each loader with an unanswered request a house ad
 * or a "No fill" failure. Loaders only count their requests; nothing is answered until Deliver or
 * DeliverWith is called.
 */
#include "platform/HouseNativeAdSdk.h"

#include <algorithm>

namespace mightmaze::platform {

std::unique_ptr<INativeAdLoader> HouseNativeAdSdk::CreateLoader(const std::string& adUnitId) {
    auto loader = std::make_unique<Loader>(m_Loaders, adUnitId);
    // The list holds plain pointers while the caller owns the loader, whose destructor takes it
    // off the list again.
    m_Loaders->push_back(loader.get());
    return loader;
}

NativeAd HouseNativeAdSdk::HouseAd() {
    return NativeAd{"native_house_icon", "native_house_adchoices", "Mightmaze: more mazes!",
                    "PLAY", "House ads"};
}

void HouseNativeAdSdk::Deliver() {
    if (m_AutoDeliver) {
        DeliverWith(m_Fill);
    }
}

void HouseNativeAdSdk::DeliverWith(bool fill) {
    // A handler may destroy its loader: walk a copy, and skip loaders gone meanwhile.
    const std::vector<Loader*> loaders = *m_Loaders;
    for (Loader* loader : loaders) {
        if (std::find(m_Loaders->begin(), m_Loaders->end(), loader) == m_Loaders->end() ||
            loader->m_Answered >= loader->m_LoadRequests) {
            continue;
        }
        // Counted before the handler runs, since the handler may destroy the loader. A loader with
        // two open requests gets one answer per call.
        ++loader->m_Answered;
        if (fill) {
            loader->onAdLoaded.Invoke(std::make_shared<NativeAd>(HouseAd()));
        } else {
            loader->onAdFailedToLoad.Invoke("No fill");
        }
    }
}

}  // namespace mightmaze::platform
