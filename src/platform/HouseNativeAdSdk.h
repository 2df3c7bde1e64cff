// Native ads for the desktop and tests. The desktop's loaders hand out a house ad on the next
// Deliver (called every frame); scripted loaders wait until a test delivers or fails them.
#pragma once

#include "platform/INativeAdSdk.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mightmaze::platform {

class HouseNativeAdSdk final : public INativeAdSdk {
public:
    class Loader final : public INativeAdLoader {
    public:
        Loader(std::weak_ptr<std::vector<Loader*>> registry, std::string adUnitId)
            : m_Registry(std::move(registry)), m_AdUnitId(std::move(adUnitId)) {}
        ~Loader() override {
            if (const auto loaders = m_Registry.lock()) {
                std::erase(*loaders, this);
            }
        }
        Loader(const Loader&) = delete;
        Loader& operator=(const Loader&) = delete;
        void LoadAd() override { ++m_LoadRequests; }
        void RegisterObject(NativeAdAsset asset, const std::string& objectName) override {
            m_Registered.emplace_back(asset, objectName);
        }

        const std::string& adUnitId() const { return m_AdUnitId; }
        int loadRequests() const { return m_LoadRequests; }
        const std::vector<std::pair<NativeAdAsset, std::string>>& registered() const {
            return m_Registered;
        }

    private:
        friend class HouseNativeAdSdk;
        // The SDK's list of live loaders; a view's loader may outlive the SDK (the view goes
        // with the scene's objects, after the phone services), and then has no list to leave.
        std::weak_ptr<std::vector<Loader*>> m_Registry;
        std::string m_AdUnitId;
        int m_LoadRequests = 0;
        int m_Answered = 0;
        std::vector<std::pair<NativeAdAsset, std::string>> m_Registered;
    };

    // With `autoDeliver`, every request is answered on the next Deliver (by the fill).
    HouseNativeAdSdk(bool autoDeliver, bool fill) : m_AutoDeliver(autoDeliver), m_Fill(fill) {}

    std::unique_ptr<INativeAdLoader> CreateLoader(const std::string& adUnitId) override;

    // Answers the requests waiting on live loaders: with the house ad, or a failure without fill.
    void Deliver();
    void DeliverWith(bool fill);
    void SetFill(bool fill) { m_Fill = fill; }
    void SetAutoDeliver(bool autoDeliver) { m_AutoDeliver = autoDeliver; }

    // The loaders made so far that are still alive.
    const std::vector<Loader*>& liveLoaders() const { return *m_Loaders; }
    static NativeAd HouseAd();

private:
    bool m_AutoDeliver;
    bool m_Fill;
    std::shared_ptr<std::vector<Loader*>> m_Loaders = std::make_shared<std::vector<Loader*>>();
};

}  // namespace mightmaze::platform
