/*
 * Builds the interface's canvas with its screens and reads the coin amounts and the power they
 * use. Build loads the economy first, passes it to the view builders in a shared context, and adds
 * the UIController once the screens exist. The builders also share the lists of views to hide and
 * of part faults. The views to hide stay active until HideStartingViews is called, a separate step
 * after Build.
 */
#include "app/UIScene.h"

#include "app/views/Views.h"
#include "core/PowerJson.h"
#include "engine/Engine.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ui/GameplayUI.h"
#include "ui/UIController.h"

#include <limits>
#include <utility>

namespace mightmaze {

namespace {

// The amounts are stored as 32-bit integers; reading them with this upper bound keeps the
// narrowing casts below from changing a value.
constexpr std::int64_t kMostCoins = std::numeric_limits<std::int32_t>::max();

// Reads the object of one view with `read`, when the file has it.
template <class Read>
void ReadView(engine::JsonReader& fields, std::string_view view, const Read& read) {
    if (const nlohmann::json* object = fields.Find(view)) {
        engine::JsonReader viewFields(fields, view, *object);
        read(viewFields);
    }
}

// Each value stands alone: a wrong one is logged with what is used instead, and reading goes on.
void Settle(engine::JsonReader& fields, std::string_view used) {
    // Taking the faults also empties the list, so each call reports only what was read since the
    // one before. It must follow its own read directly, or a fault would be logged with the wrong
    // replacement.
    for (const engine::JsonFault& fault : fields.TakeFaults()) {
        spdlog::error("{}; {} is used", fault.message, used);
    }
}

}  // namespace

// An unreadable file is logged and gives the defaults, so the caller always gets a usable economy.
UIEconomy UIEconomy::Load(const engine::Resources& resources) {
    auto asset = resources.LoadJson(kAssetPath);
    if (!asset) {
        spdlog::error("The interface's economy cannot be read ({}); its defaults are used",
                      asset.error());
        return UIEconomy{};
    }
    return FromJson(*asset);
}

UIEconomy UIEconomy::FromJson(const nlohmann::json& asset) {
    UIEconomy economy;
    engine::JsonReader fields(asset, std::string(kAssetPath));
    // Only the file as a whole has been looked at here, so a fault at this point means that none
    // of the views can be read.
    Settle(fields, "every default");
    ReadView(fields, "VictoryPopup", [&](engine::JsonReader& popup) {
        // The current value is passed as the fallback, so the default survives a missing or wrong
        // entry, and the log line below names the value really in force.
        economy.coinReward =
            static_cast<std::int32_t>(popup.Int("m_CoinReward", economy.coinReward, 0, kMostCoins));
    });
    Settle(fields, std::to_string(economy.coinReward));
    ReadView(fields, "BuySkinPopup", [&](engine::JsonReader& popup) {
        economy.priceUnlock = static_cast<std::int32_t>(
            popup.Int("m_PriceUnlock", economy.priceUnlock, 0, kMostCoins));
    });
    Settle(fields, std::to_string(economy.priceUnlock));
    ReadView(fields, "LuckyBoxPopup", [&](engine::JsonReader& popup) {
        const std::vector<std::int64_t> amounts = popup.Ints("m_CoinGachas", 0, kMostCoins);
        if (!amounts.empty()) {
            economy.coinGachas.assign(amounts.begin(), amounts.end());
        } else if (const nlohmann::json* list = popup.Find("m_CoinGachas"); list && popup.ok()) {
            popup.Mismatch("m_CoinGachas", *list, "a list of at least one amount of coins");
        }
    });
    Settle(fields, "the default list");
    ReadView(fields, "GameplayUI", [&](engine::JsonReader& hud) {
        economy.x2Power = ReadPower(hud, "m_X2Power", economy.x2Power);
    });
    Settle(fields, "x2");
    return economy;
}

UIScene::UIScene(engine::Engine& engine, engine::Resources resources, UISceneInputs inputs)
    : m_Engine(engine), m_Resources(std::move(resources)), m_Inputs(std::move(inputs)) {}

// Clearing the list makes a second call harmless: it cannot hide a view that has been opened
// since.
void UIScene::HideStartingViews() {
    for (engine::GameObject* object : m_StartHidden) {
        object->SetActive(false);
    }
    m_StartHidden.clear();
}

UIController* UIScene::Build() {
    const UIEconomy economy = UIEconomy::Load(m_Resources);
    views::Widgets ui(m_Engine);
    // The context refers to locals of Build, so a builder must not keep it or the economy by
    // reference in anything that lives on.
    views::ViewContext context{ui, m_Resources, m_Inputs, economy, m_StartHidden, m_PartFaults};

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

    // The controller is added after the screens because Configure needs them all. The offline
    // panel and the toast are not part of that set; they are only built onto the canvas.
    auto* controller = canvasObject->AddComponent<UIController>();
    controller->Configure(screens, m_Inputs.analytics);
    return controller;
}

}  // namespace mightmaze
