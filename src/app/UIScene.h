// Builds the user interface of the game scene as an editor would: the canvas and event system,
// then the screens through their builders in src/app/views (each screen's builder makes its own
// panels and popups), with the values content sets (the coin reward, the double power, ...).
#pragma once

#include "characters/PetData.h"
#include "core/Power.h"
#include "engine/Resources.h"
#include "engine/skeleton/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace mightmaze {

namespace platform {
class IAnalyticsLogger;
class INativeAdSdk;
class INetworkReachability;
class IPhoneBridge;
class IStoreReview;
}  // namespace platform

class UIController;

// What the scene's user interface needs from the rest of the scene.
struct UISceneInputs {
    std::vector<PetData> pets;
    std::shared_ptr<engine::skel::SkeletonDataCache> skeletons;
    // Entries of the skin catalogue: the shop has an icon for each.
    size_t catalogueSize = 0;
    platform::IAnalyticsLogger* analytics = nullptr;
    // The rating prompt's review flow and the offline blocker's network and phone bridge (each
    // may be none).
    platform::IStoreReview* review = nullptr;
    const platform::INetworkReachability* reachability = nullptr;
    platform::IPhoneBridge* bridge = nullptr;
    // The native ads' SDK (none: the native ad view never fills).
    platform::INativeAdSdk* nativeAds = nullptr;
};

// The values of the views that content sets ("UI/Economy"); a missing or wrong value keeps its
// default and is logged.
struct UIEconomy {
    static constexpr std::string_view kAssetPath = "UI/Economy";

    std::int32_t coinReward = 100;
    std::int32_t priceUnlock = 1000;
    std::vector<std::int32_t> coinGachas{50, 100, 150, 200, 300, 500};
    Power x2Power{PowerType::Mul, 2};

    static UIEconomy Load(const engine::Resources& resources);
    // The same from the file's value; every fault is logged.
    static UIEconomy FromJson(const nlohmann::json& asset);
};

// Creates the interface inside the caller's awake batch; every view is created active so that
// it wakes and wires itself with the scene, and the views that start hidden are switched off
// when the batch ends (`HideStartingViews`).
class UIScene {
public:
    UIScene(engine::Engine& engine, engine::Resources resources, UISceneInputs inputs);

    UIController* Build();
    // The fake interstitial's views, once built, for the ad manager.
    engine::GameObject* intersFakePanel() const { return m_IntersFakePanel; }
    engine::GameObject* intersFakeCloseButton() const { return m_IntersFakeClose; }
    // After the awake batch: everything but the screen manager's first switch starts hidden.
    void HideStartingViews();
    // The parts the views could not find (none in a sound build), one line each.
    const std::vector<std::string>& partFaults() const { return m_PartFaults; }

private:
    engine::Engine& m_Engine;
    engine::Resources m_Resources;
    UISceneInputs m_Inputs;
    std::vector<engine::GameObject*> m_StartHidden;
    std::vector<std::string> m_PartFaults;
    engine::GameObject* m_IntersFakePanel = nullptr;
    engine::GameObject* m_IntersFakeClose = nullptr;
};

}  // namespace mightmaze
