#include "app/UIScene.h"

#include "app/views/Views.h"
#include "core/PowerJson.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ui/GameplayUI.h"
#include "ui/UIController.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace mightmaze {

UIEconomy UIEconomy::Load(const engine::Resources& resources) {
    UIEconomy economy;
    auto asset = resources.LoadJson(kAssetPath);
    if (!asset) {
        spdlog::error("The interface's economy cannot be read ({}); its defaults are used",
                      asset.error());
        return economy;
    }
    const nlohmann::json& root = *asset;
    const auto readCoins = [&](const char* view, const char* field, std::int32_t& value) {
        const auto found = root.find(view);
        if (found == root.end() || !found->is_object() || !found->contains(field)) {
            return;
        }
        const nlohmann::json& coins = found->at(field);
        if (coins.is_number_integer() && coins.get<std::int64_t>() >= 0 &&
            coins.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
            value = coins.get<std::int32_t>();
        } else {
            spdlog::error("{}: {}.{} must be a whole number of coins; {} is used", kAssetPath, view,
                          field, value);
        }
    };
    readCoins("VictoryPopup", "m_CoinReward", economy.coinReward);
    readCoins("BuySkinPopup", "m_PriceUnlock", economy.priceUnlock);
    const auto lucky = root.find("LuckyBoxPopup");
    if (lucky != root.end() && lucky->is_object() && lucky->contains("m_CoinGachas")) {
        const nlohmann::json& gachas = lucky->at("m_CoinGachas");
        std::vector<std::int32_t> amounts;
        const bool valid =
            gachas.is_array() && !gachas.empty() &&
            std::all_of(gachas.begin(), gachas.end(), [](const nlohmann::json& v) {
                return v.is_number_integer() && v.get<std::int64_t>() >= 0 &&
                       v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            });
        if (valid) {
            for (const auto& amount : gachas) {
                amounts.push_back(amount.get<std::int32_t>());
            }
            economy.coinGachas = std::move(amounts);
        } else {
            spdlog::error(
                "{}: LuckyBoxPopup.m_CoinGachas must be a list of whole numbers of "
                "coins; the defaults are used",
                kAssetPath);
        }
    }
    const auto hud = root.find("GameplayUI");
    if (hud != root.end() && hud->is_object() && hud->contains("m_X2Power")) {
        auto power = PowerFromJson(hud->at("m_X2Power"));
        if (power) {
            economy.x2Power = *power;
        } else {
            spdlog::error("{}: GameplayUI.m_X2Power: {}; x2 is used", kAssetPath, power.error());
        }
    }
    return economy;
}

UIScene::UIScene(engine::Engine& engine, engine::Resources resources, UISceneInputs inputs)
    : m_Engine(engine), m_Resources(std::move(resources)), m_Inputs(std::move(inputs)) {}

void UIScene::HideStartingViews() {
    for (engine::GameObject* object : m_StartHidden) {
        object->SetActive(false);
    }
    m_StartHidden.clear();
}

UIController* UIScene::Build() {
    const UIEconomy economy = UIEconomy::Load(m_Resources);
    views::Widgets ui(m_Engine);
    views::ViewContext context{ui, m_Resources, m_Inputs, economy, m_StartHidden};

    engine::GameObject* canvasObject = m_Engine.CreateGameObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->referenceResolution = views::kReference;
    canvas->matchWidthOrHeight = 0.5f;
    canvasObject->AddComponent<engine::RectTransform>()->Stretch();
    m_Engine.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();

    UIController::Views screens;
    screens.canvas = canvas;
    screens.loadingUI = views::BuildLoadingUI(context, canvasObject);
    screens.menuUI = views::BuildMenuUI(context, canvasObject);
    screens.gameplayUI = views::BuildGameplayUI(context, canvasObject);
    screens.ratingPanel = views::BuildPanelRating(context, canvasObject);
    views::BuildPanelNoInternet(context, canvasObject);
    const views::IntersFakeView fake = views::BuildPanelIntersFake(context, canvasObject);
    m_IntersFakePanel = fake.panel;
    m_IntersFakeClose = fake.closeButton;
    views::BuildToastView(context, canvasObject);

    auto* controller = canvasObject->AddComponent<UIController>();
    controller->Configure(screens, m_Inputs.analytics);
    return controller;
}

}  // namespace mightmaze
