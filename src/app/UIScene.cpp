#include "app/UIScene.h"

#include "app/BackKeyView.h"

#include "core/PowerJson.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ParticleRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "services/PanelRating.h"
#include "ui/BonusPopup.h"
#include "ui/BuySkinPopup.h"
#include "ui/ChoosePetPopup.h"
#include "ui/DefeatPopup.h"
#include "ui/GameplayUI.h"
#include "ui/IconSkin.h"
#include "ui/KeyUI.h"
#include "ui/LoadingUI.h"
#include "ui/LuckyBox.h"
#include "ui/LuckyBoxPopup.h"
#include "ui/MenuUI.h"
#include "ui/NewSkinPopup.h"
#include "ui/SettingPanel.h"
#include "ui/Tutorial.h"
#include "ui/UIController.h"
#include "ui/VictoryPopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace mightmaze {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The layout is made for a 1080 x 1920 portrait screen; positions are from the centre.
const Vec2 kReference{1080.0f, 1920.0f};

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1.0f};
constexpr Color kInk{0.16f, 0.13f, 0.27f, 1.0f};
constexpr Color kShadow{0.08f, 0.05f, 0.16f, 0.85f};
constexpr Color kDim{0.04f, 0.03f, 0.10f, 0.72f};
constexpr Color kSky{0.36f, 0.62f, 0.95f, 1.0f};
constexpr Color kNight{0.13f, 0.10f, 0.30f, 1.0f};
constexpr Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

constexpr float kResultMrecOffset = -620.0f;
// Boxes of the lucky box: enough for its three keys and the three more a rewarded ad gives.
constexpr int kLuckyBoxes = 9;
// The video badge on the buttons of rewarded offers.
constexpr const char* kAdBadge = "ui_ad_badge";

// Small constructors for the widgets, as an editor's prefabs would be.
class Widgets {
public:
    explicit Widgets(engine::Engine& engine) : m_Engine(engine) {}

    // A rectangle of `size` whose centre sits `position` from the parent's centre.
    GameObject* Node(std::string name, GameObject* parent, Vec2 position, Vec2 size) {
        GameObject* object = m_Engine.CreateGameObject(std::move(name), parent);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return object;
    }

    // A rectangle filling its parent (a screen, a popup).
    GameObject* Stretched(std::string name, GameObject* parent) {
        GameObject* object = m_Engine.CreateGameObject(std::move(name), parent);
        object->AddComponent<engine::RectTransform>()->Stretch();
        return object;
    }

    engine::Image* Image(std::string name, GameObject* parent, std::string sprite, Vec2 position,
                         Vec2 size, Color color = kWhite) {
        auto* image = Node(std::move(name), parent, position, size)->AddComponent<engine::Image>();
        image->sprite = std::move(sprite);
        image->color = color;
        return image;
    }

    // A picture that takes no clicks (icons on buttons, decorations).
    engine::Image* Picture(std::string name, GameObject* parent, std::string sprite, Vec2 position,
                           Vec2 size, Color color = kWhite) {
        engine::Image* image =
            Image(std::move(name), parent, std::move(sprite), position, size, color);
        image->raycastTarget = false;
        return image;
    }

    engine::Text* Label(std::string name, GameObject* parent, std::string text, Vec2 position,
                        Vec2 size, float fontSize, Color color = kWhite, bool outlined = true) {
        GameObject* object = Node(std::move(name), parent, position, size);
        auto* label = object->AddComponent<engine::Text>();
        label->text = std::move(text);
        label->fontSize = fontSize;
        label->color = color;
        if (outlined) {
            auto* outline = object->AddComponent<engine::Outline>();
            outline->effectColor = kShadow;
            outline->effectDistance = Vec2{3.0f, -4.0f};
        }
        return label;
    }

    // A casual button: a glossy face with a caption, and a picture on its left when given (the
    // video badge of a rewarded offer, the shop's shirt).
    engine::Button* Button(std::string name, GameObject* parent, std::string face,
                           std::string caption, Vec2 position, Vec2 size, std::string badge = {}) {
        engine::Image* image = Image(std::move(name), parent, std::move(face), position, size);
        GameObject* object = image->gameObject();
        auto* button = object->AddComponent<engine::Button>();
        button->targetGraphic = image;
        const float badgeSize = size.y * 0.55f;
        const float shift = badge.empty() ? 0.0f : badgeSize * 0.5f + 8.0f;
        if (!caption.empty()) {
            const float fontSize = std::min(size.y * 0.42f, 64.0f);
            Label("Caption", object, std::move(caption), Vec2{shift, 4.0f},
                  Vec2{size.x - 40.0f - shift * 2.0f, size.y}, fontSize);
        }
        if (!badge.empty()) {
            Picture("Badge", object, std::move(badge),
                    Vec2{-size.x * 0.5f + badgeSize * 0.5f + 24.0f, 4.0f},
                    Vec2{badgeSize, badgeSize});
        }
        return button;
    }

    // An icon button without caption.
    engine::Button* IconButton(std::string name, GameObject* parent, std::string face,
                               std::string icon, Vec2 position, Vec2 size) {
        engine::Button* button =
            Button(std::move(name), parent, std::move(face), "", position, size);
        Picture("Icon", button->gameObject(), std::move(icon), Vec2{},
                Vec2{size.x * 0.62f, size.y * 0.62f});
        return button;
    }

    // A full-screen dim that swallows clicks meant for what lies beneath.
    void Backdrop(GameObject* parent, Color color = kDim) {
        GameObject* object = Stretched("Backdrop", parent);
        auto* image = object->AddComponent<engine::Image>();
        image->sprite = "ui_backdrop";
        image->color = color;
    }

    // A popup root: stretched over the screen, a closing animation, a dim and a card.
    template <class Popup>
    Popup* PopupRoot(std::string name, GameObject* parent, Vec2 cardSize, std::string title,
                     GameObject*& card) {
        GameObject* root = Stretched(std::move(name), parent);
        root->AddComponent<engine::CanvasGroup>();
        auto* animator = root->AddComponent<engine::Animator>();
        Backdrop(root);
        card = Image("Card", root, "ui_panel", Vec2{0.0f, 40.0f}, cardSize)->gameObject();
        Image("Ribbon", card, "ui_button_orange", Vec2{0.0f, cardSize.y * 0.5f - 10.0f},
              Vec2{cardSize.x * 0.78f, 150.0f})
            ->raycastTarget = false;
        Label("Title", card, std::move(title), Vec2{0.0f, cardSize.y * 0.5f - 6.0f},
              Vec2{cardSize.x * 0.74f, 140.0f}, 78.0f);
        auto* popup = root->AddComponent<Popup>();
        popup->SetAnimator(animator);
        return popup;
    }

    // A skin drawn on the canvas, standing on the bottom edge of its rectangle.
    engine::skel::SkeletonGraphic* Figure(GameObject* parent, Vec2 position, Vec2 size) {
        return Node("Figure", parent, position, size)
            ->AddComponent<engine::skel::SkeletonGraphic>();
    }

private:
    engine::Engine& m_Engine;
};

// A coin counter: a dark pill with the coin icon and the balance.
engine::Text* CoinCounter(Widgets& ui, GameObject* parent, const std::string& textName,
                          Vec2 position) {
    GameObject* pill =
        ui.Picture("Coins", parent, "ui_panel_dark", position, Vec2{330.0f, 110.0f})->gameObject();
    ui.Picture("Icon", pill, "ui_coin", Vec2{-120.0f, 0.0f}, Vec2{96.0f, 96.0f});
    return ui.Label(textName, pill, "0", Vec2{40.0f, 2.0f}, Vec2{220.0f, 100.0f}, 60.0f);
}

// The caption of a button made by Widgets::Button (the shop shows prices there).
engine::Text* CaptionOf(const engine::Button& button) {
    engine::Transform* caption = button.gameObject()->transform()->Find("Caption");
    return caption != nullptr ? caption->gameObject()->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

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
    for (GameObject* object : m_StartHidden) {
        object->SetActive(false);
    }
    m_StartHidden.clear();
}

UIController* UIScene::Build() {
    const UIEconomy economy = UIEconomy::Load(m_Resources);
    Widgets ui(m_Engine);
    auto hideAtStart = [this](GameObject* object) { m_StartHidden.push_back(object); };

    GameObject* canvasObject = m_Engine.CreateGameObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->referenceResolution = kReference;
    canvas->matchWidthOrHeight = 0.5f;
    canvasObject->AddComponent<engine::RectTransform>()->Stretch();
    m_Engine.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();

    // The loading screen.
    GameObject* loadingObject = ui.Stretched("LoadingUI", canvasObject);
    ui.Image("Background", loadingObject, "ui_backdrop", Vec2{}, Vec2{}, kNight)
        ->GetComponent<engine::RectTransform>()
        ->Stretch();
    ui.Label("Title", loadingObject, "MIGHTMAZE", Vec2{0.0f, 560.0f}, Vec2{1000.0f, 200.0f}, 150.0f,
             kGold);
    ui.Label("Tagline", loadingObject, "Grow stronger. Beat the maze.", Vec2{0.0f, 420.0f},
             Vec2{1000.0f, 90.0f}, 54.0f);
    auto* loadingFigure = ui.Figure(loadingObject, Vec2{0.0f, 0.0f}, Vec2{520.0f, 560.0f});
    ui.Picture("BarBack", loadingObject, "ui_bar_bg", Vec2{0.0f, -520.0f}, Vec2{760.0f, 76.0f});
    engine::Image* loadingFill = ui.Picture("m_FillImage", loadingObject, "ui_bar_fill",
                                            Vec2{0.0f, -520.0f}, Vec2{740.0f, 56.0f});
    loadingFill->fillMethod = engine::FillMethod::Horizontal;
    engine::Text* loadingText = ui.Label("m_PercentText", loadingObject, "0%", Vec2{0.0f, -620.0f},
                                         Vec2{400.0f, 90.0f}, 56.0f);
    auto* loading = loadingObject->AddComponent<LoadingUI>();
    loading->Configure(loadingFill, loadingText);
    loading->SetSkeletonGraphic(loadingFigure, m_Inputs.skeletons);
    hideAtStart(loadingObject);

    // The main menu.
    GameObject* menuObject = ui.Stretched("MenuUI", canvasObject);
    ui.Image("Background", menuObject, "ui_backdrop", Vec2{}, Vec2{}, kSky)
        ->GetComponent<engine::RectTransform>()
        ->Stretch();
    MenuUI::Parts menu;
    menu.coinText = CoinCounter(ui, menuObject, "m_CoinText", Vec2{-330.0f, 850.0f});
    menu.settingBtn = ui.IconButton("m_SettingBtn", menuObject, "ui_button_blue", "ui_settings",
                                    Vec2{430.0f, 850.0f}, Vec2{150.0f, 150.0f});
    ui.Label("Title", menuObject, "MIGHTMAZE", Vec2{0.0f, 640.0f}, Vec2{1000.0f, 200.0f}, 140.0f,
             kGold);
    auto* menuFigure = ui.Figure(menuObject, Vec2{0.0f, 80.0f}, Vec2{640.0f, 700.0f});
    ui.Picture("Stand", menuObject, "ui_panel_dark", Vec2{0.0f, -275.0f}, Vec2{440.0f, 56.0f});

    GameObject* progress =
        ui.Node("m_ProgressObj", menuObject, Vec2{0.0f, -380.0f}, Vec2{900.0f, 150.0f});
    for (int i = 0; i < 5; ++i) {
        GameObject* slot =
            ui.Picture(fmt::format("{}", i), progress, "ui_progress_slot",
                       Vec2{-360.0f + 180.0f * static_cast<float>(i), 0.0f}, Vec2{140.0f, 140.0f})
                ->gameObject();
        menu.progressImages.push_back(
            ui.Picture("Mark", slot, "ui_progress_mark", Vec2{}, Vec2{140.0f, 140.0f}));
        menu.progressTexts.push_back(
            ui.Label("Text", slot, "1", Vec2{0.0f, 2.0f}, Vec2{130.0f, 120.0f}, 64.0f));
        menu.lockImages.push_back(
            ui.Picture("Lock", slot, "ui_lock", Vec2{0.0f, 0.0f}, Vec2{100.0f, 100.0f}));
    }
    menu.progressObj = progress;
    menu.bonusTextObj = ui.Label("m_BonusTextObj", menuObject, "BONUS LEVEL!", Vec2{0.0f, -380.0f},
                                 Vec2{900.0f, 150.0f}, 100.0f, kGold)
                            ->gameObject();
    GameObject* battleObj =
        ui.Node("m_BattleObj", menuObject, Vec2{0.0f, -610.0f}, Vec2{620.0f, 200.0f});
    menu.battleBtn = ui.Button("m_BattleBtn", battleObj, "ui_button_green", "BATTLE", Vec2{},
                               Vec2{620.0f, 200.0f});
    GameObject* playObj =
        ui.Node("m_PlayObj", menuObject, Vec2{0.0f, -610.0f}, Vec2{620.0f, 200.0f});
    menu.playBtn =
        ui.Button("m_PlayBtn", playObj, "ui_button_orange", "PLAY", Vec2{}, Vec2{620.0f, 200.0f});
    menu.battleObj = battleObj;
    menu.playObj = playObj;
    menu.skinBtn = ui.Button("m_SkinBtn", menuObject, "ui_button_blue", "SKINS",
                             Vec2{-330.0f, -830.0f}, Vec2{360.0f, 150.0f}, "ui_shop");

    // The settings panel, below the settings button so that the button can close it again.
    GameObject* panelObject =
        ui.Image("m_SettingPanel", menuObject, "ui_panel", Vec2{0.0f, 260.0f}, Vec2{820.0f, 760.0f})
            ->gameObject();
    ui.Label("Title", panelObject, "SETTINGS", Vec2{0.0f, 290.0f}, Vec2{700.0f, 120.0f}, 80.0f,
             kInk, false);
    auto switchRow = [&](const std::string& field, const std::string& caption,
                         const std::string& icon, float y) {
        ui.Picture(field + "Icon", panelObject, "ui_" + icon + "_on", Vec2{-280.0f, y},
                   Vec2{100.0f, 100.0f});
        ui.Label(field + "Caption", panelObject, caption, Vec2{-60.0f, y}, Vec2{300.0f, 100.0f},
                 60.0f, kInk, false);
        SettingPanel::Switch row;
        row.button = ui.Button("m_" + field + "SwitchBtn", panelObject, "ui_panel_dark", "",
                               Vec2{230.0f, y}, Vec2{220.0f, 110.0f});
        row.onImg = ui.Picture("m_" + field + "OnImg", row.button->gameObject(), "ui_button_green",
                               Vec2{}, Vec2{220.0f, 110.0f})
                        ->gameObject();
        ui.Label("Caption", row.onImg, "ON", Vec2{}, Vec2{200.0f, 100.0f}, 54.0f);
        row.offImg = ui.Picture("m_" + field + "OffImg", row.button->gameObject(), "ui_button_grey",
                                Vec2{}, Vec2{220.0f, 110.0f})
                         ->gameObject();
        ui.Label("Caption", row.offImg, "OFF", Vec2{}, Vec2{200.0f, 100.0f}, 54.0f);
        return row;
    };
    const SettingPanel::Switch sound = switchRow("Sound", "Sound", "sound", 120.0f);
    const SettingPanel::Switch music = switchRow("Music", "Music", "music", -60.0f);
    const SettingPanel::Switch haptic = switchRow("Haptic", "Vibration", "haptic", -240.0f);
    auto* settingPanel = panelObject->AddComponent<SettingPanel>();
    settingPanel->Configure(sound, music, haptic);
    menu.settingPanel = settingPanel;
    hideAtStart(panelObject);

    // The skin shop over the menu.
    GameObject* shopCard = nullptr;
    auto* shop = ui.PopupRoot<BuySkinPopup>("BuySkinPopup", menuObject, Vec2{1040.0f, 1760.0f},
                                            "SKINS", shopCard);
    BuySkinPopup::Parts shopParts;
    shopParts.backBtn = ui.IconButton("m_BackBtn", shopCard, "ui_button_blue", "ui_back",
                                      Vec2{-420.0f, 740.0f}, Vec2{130.0f, 130.0f});
    ui.Picture("Stand", shopCard, "ui_panel_dark", Vec2{0.0f, 170.0f}, Vec2{380.0f, 50.0f});
    auto* shopFigure = ui.Figure(shopCard, Vec2{0.0f, 420.0f}, Vec2{460.0f, 520.0f});
    shopParts.buyBtn = ui.Button("m_BuyBtn", shopCard, "ui_button_green", "0", Vec2{0.0f, 60.0f},
                                 Vec2{400.0f, 130.0f}, "ui_coin");
    shopParts.buyPriceText = CaptionOf(*shopParts.buyBtn);
    GameObject* viewport =
        ui.Node("m_ScrollRect", shopCard, Vec2{-500.0f, -330.0f}, Vec2{1000.0f, 520.0f});
    auto* viewportRect = viewport->GetComponent<engine::RectTransform>();
    viewportRect->pivot = Vec2{0.0f, 0.5f};
    auto* scroll = viewport->AddComponent<engine::ScrollView>();
    viewport->AddComponent<engine::Image>()->color = Color{0.0f, 0.0f, 0.0f, 0.08f};
    constexpr int kShopRows = 2;
    constexpr float kCell = 250.0f;
    const size_t iconCount = m_Inputs.catalogueSize;
    const int columns = static_cast<int>((iconCount + kShopRows - 1) / kShopRows);
    GameObject* content = m_Engine.CreateGameObject("m_Content", viewport);
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    contentRect->anchorMin = contentRect->anchorMax = Vec2{0.0f, 0.5f};
    contentRect->pivot = Vec2{0.0f, 0.5f};
    contentRect->sizeDelta = Vec2{kCell * static_cast<float>(columns), kCell * kShopRows};
    scroll->content = contentRect;
    scroll->viewport = viewportRect;
    GameObject* icons = ui.Stretched("m_IconSkins", content);
    for (size_t i = 0; i < iconCount; ++i) {
        const auto column = static_cast<float>(i / kShopRows);
        const auto row = static_cast<float>(i % kShopRows);
        engine::Image* cell = ui.Image(fmt::format("{}", i), icons, "ui_panel", Vec2{0.0f, 0.0f},
                                       Vec2{220.0f, 220.0f});
        auto* cellRect = cell->GetComponent<engine::RectTransform>();
        cellRect->anchorMin = cellRect->anchorMax = Vec2{0.0f, 0.5f};
        cellRect->anchoredPosition = Vec2{kCell * (column + 0.5f), kCell * (0.5f - row)};
        GameObject* cellObject = cell->gameObject();
        auto* select = cellObject->AddComponent<engine::Button>();
        select->targetGraphic = cell;
        auto* outline = cellObject->AddComponent<engine::Outline>();
        outline->effectColor = kGold;
        outline->effectDistance = Vec2{8.0f, -8.0f};
        engine::Image* picture =
            ui.Picture("m_IconImage", cellObject, "", Vec2{}, Vec2{190.0f, 190.0f});
        auto* burst = cellObject->AddComponent<engine::ParticleRenderer>();
        burst->emitter.startColor = kGold;
        burst->emitter.playOnAwake = false;
        burst->emitter.duration = 0.4f;
        auto* icon = cellObject->AddComponent<IconSkin>();
        icon->Configure(picture, select, outline, burst);
        shopParts.iconSkins.push_back(icon);
    }
    shopParts.scrollRect = scroll;
    shopParts.content = contentRect;
    ui.Label("RandomCaption", shopCard, "Random skin", Vec2{0.0f, -650.0f}, Vec2{800.0f, 90.0f},
             56.0f, kInk, false);
    shopParts.unlockPriceBtn = ui.Button("m_UnlockPriceBtn", shopCard, "ui_button_orange", "0",
                                         Vec2{-230.0f, -760.0f}, Vec2{420.0f, 140.0f}, "ui_coin");
    shopParts.unlockPriceText = CaptionOf(*shopParts.unlockPriceBtn);
    shopParts.unlockAdsBtn = ui.Button("m_UnlockAdsBtn", shopCard, "ui_button_green", "FREE",
                                       Vec2{230.0f, -760.0f}, Vec2{420.0f, 140.0f}, kAdBadge);
    shopParts.unlockBtnSprites = {"ui_button_orange", "ui_button_grey"};
    shopParts.buyBtnSprites = {"ui_button_green", "ui_button_grey"};
    shop->Configure(shopParts, economy.priceUnlock);
    shop->SetSkeletonGraphic(shopFigure, m_Inputs.skeletons);
    menu.skinPopup = shop;
    hideAtStart(shop->gameObject());

    auto* menuUI = menuObject->AddComponent<MenuUI>();
    menuUI->Configure(menu, m_Resources);
    menuUI->SetSkeletonGraphic(menuFigure, m_Inputs.skeletons);
    hideAtStart(menuObject);

    // The in-game HUD over the battlefield.
    GameObject* hudObject = ui.Stretched("GameplayUI", canvasObject);
    GameplayUI::Parts hud;
    hud.backBtn = ui.IconButton("m_BackBtn", hudObject, "ui_button_blue", "ui_back",
                                Vec2{-440.0f, 860.0f}, Vec2{140.0f, 140.0f});
    hud.retryBtn = ui.IconButton("m_RetryBtn", hudObject, "ui_button_blue", "ui_retry",
                                 Vec2{440.0f, 860.0f}, Vec2{140.0f, 140.0f});
    hud.levelTxt = ui.Label("m_LevelTxt", hudObject, "Level 1", Vec2{0.0f, 860.0f},
                            Vec2{600.0f, 130.0f}, 90.0f);
    hud.coinTxt = CoinCounter(ui, hudObject, "m_CoinTxt", Vec2{-330.0f, 700.0f});
    GameObject* keys =
        ui.Picture("m_Keys", hudObject, "ui_panel_dark", Vec2{300.0f, 700.0f}, Vec2{380.0f, 110.0f})
            ->gameObject();
    for (int i = 0; i < 3; ++i) {
        engine::Image* slot =
            ui.Picture(fmt::format("{}", i), keys, "ui_key_empty",
                       Vec2{-115.0f + 115.0f * static_cast<float>(i), 0.0f}, Vec2{96.0f, 96.0f});
        auto* key = slot->gameObject()->AddComponent<KeyUI>();
        key->SetUnlockObject(
            ui.Picture("m_Unlock", slot->gameObject(), "ui_key", Vec2{}, Vec2{96.0f, 96.0f})
                ->gameObject());
        hud.keys.push_back(key);
    }
    hud.x2PowerBtn = ui.Button("m_X2PowerBtn", hudObject, "ui_button_orange", "x2 POWER",
                               Vec2{330.0f, -520.0f}, Vec2{360.0f, 140.0f}, kAdBadge);

    GameObject* stickObject =
        ui.Image("joystick", hudObject, "ui_joystick_base", Vec2{0.0f, -700.0f},
                 Vec2{380.0f, 380.0f}, Color{1.0f, 1.0f, 1.0f, 0.85f})
            ->gameObject();
    auto* stick = stickObject->AddComponent<engine::Joystick>();
    stick->handle =
        ui.Picture("Handle", stickObject, "ui_joystick_knob", Vec2{}, Vec2{170.0f, 170.0f})
            ->GetComponent<engine::RectTransform>();
    hud.joystick = stick;

    engine::Image* keyEffect =
        ui.Picture("m_KeyEffect", hudObject, "ui_key", Vec2{}, Vec2{110.0f, 110.0f});
    hud.keyEffect = keyEffect->GetComponent<engine::RectTransform>();
    hideAtStart(keyEffect->gameObject());

    // The tutorials: a clear layer over the HUD that takes the tap.
    auto tutorial = [&](const std::string& name, const std::string& caption,
                        const std::string& hint, Color dim) {
        GameObject* root = ui.Stretched(name, hudObject);
        root->AddComponent<engine::Image>()->color = dim;
        ui.Label("Caption", root, caption, Vec2{0.0f, 260.0f}, Vec2{1000.0f, 160.0f}, 96.0f, kGold);
        ui.Picture("Hand", root, "ui_hand", Vec2{60.0f, -240.0f}, Vec2{200.0f, 200.0f});
        ui.Label("Hint", root, hint, Vec2{0.0f, -420.0f}, Vec2{1000.0f, 100.0f}, 60.0f);
        hideAtStart(root);
        return root->AddComponent<Tutorial>();
    };
    hud.startTutorial = tutorial("StartTutorial", "Beat every enemy!",
                                 "Tap to start, then steer with the stick", kClear);
    hud.fightTutorial =
        tutorial("FightTutorial", "BOSS FIGHT!", "Tap to fight", Color{0.3f, 0.0f, 0.05f, 0.35f});

    GameObject* card = nullptr;
    auto* choosePet = ui.PopupRoot<ChoosePetPopup>("ChoosePetPopup", hudObject,
                                                   Vec2{900.0f, 1040.0f}, "CHOOSE A PET", card);
    std::vector<engine::Button*> petButtons;
    for (size_t i = 0; i < 2; ++i) {
        const float x = i == 0 ? -210.0f : 210.0f;
        GameObject* cell = ui.Picture(fmt::format("Pet{}", i + 1), card, "ui_panel_dark",
                                      Vec2{x, 60.0f}, Vec2{380.0f, 560.0f})
                               ->gameObject();
        const std::string petName = i < m_Inputs.pets.size() && m_Inputs.pets[i].petTemplate
                                        ? std::string(m_Inputs.pets[i].petTemplate.name())
                                        : fmt::format("Pet_{}", i + 1);
        ui.Picture("Icon", cell, "icon_" + petName, Vec2{0.0f, 90.0f}, Vec2{260.0f, 260.0f});
        const Power power = i < m_Inputs.pets.size() ? m_Inputs.pets[i].power : Power{};
        ui.Label("Power", cell, GainLabel(power), Vec2{0.0f, -110.0f}, Vec2{340.0f, 100.0f}, 72.0f,
                 kGold);
        petButtons.push_back(ui.Button(fmt::format("m_Pet{}Btn", i + 1), card, "ui_button_green",
                                       "TAKE", Vec2{x, -300.0f}, Vec2{360.0f, 140.0f}, kAdBadge));
    }
    engine::Button* noPet = ui.Button("m_NoThanksBtn", card, "ui_button_grey", "No thanks",
                                      Vec2{0.0f, -450.0f}, Vec2{420.0f, 110.0f});
    choosePet->Configure(m_Inputs.pets, petButtons[0], petButtons[1], noPet);
    hideAtStart(choosePet->gameObject());

    auto* luckyBox = ui.PopupRoot<LuckyBoxPopup>("LuckyBoxPopup", hudObject, Vec2{960.0f, 1600.0f},
                                                 "LUCKY BOX", card);
    LuckyBoxPopup::Parts lucky;
    auto* luckyFigure = ui.Figure(card, Vec2{0.0f, 545.0f}, Vec2{260.0f, 300.0f});
    GameObject* luckyKeys =
        ui.Picture("m_Keys", card, "ui_panel_dark", Vec2{0.0f, 330.0f}, Vec2{380.0f, 110.0f})
            ->gameObject();
    for (int i = 0; i < 3; ++i) {
        engine::Image* slot =
            ui.Picture(fmt::format("{}", i), luckyKeys, "ui_key_empty",
                       Vec2{-115.0f + 115.0f * static_cast<float>(i), 0.0f}, Vec2{96.0f, 96.0f});
        auto* key = slot->gameObject()->AddComponent<KeyUI>();
        key->SetUnlockObject(
            ui.Picture("m_Unlock", slot->gameObject(), "ui_key", Vec2{}, Vec2{96.0f, 96.0f})
                ->gameObject());
        lucky.keys.push_back(key);
    }
    GameObject* boxes = ui.Node("m_LuckyBoxes", card, Vec2{0.0f, -130.0f}, Vec2{840.0f, 810.0f});
    for (int i = 0; i < kLuckyBoxes; ++i) {
        const auto column = static_cast<float>(i % 3);
        const auto row = static_cast<float>(i / 3);
        engine::Image* back =
            ui.Image(fmt::format("{}", i), boxes, "ui_panel",
                     Vec2{-280.0f + 280.0f * column, 270.0f - 270.0f * row}, Vec2{250.0f, 250.0f});
        GameObject* boxObject = back->gameObject();
        LuckyBox::Parts parts;
        parts.sprites = {"ui_panel", "ui_panel_dark"};
        parts.backgroundImage = back;
        parts.claimButton = boxObject->AddComponent<engine::Button>();
        parts.claimButton->targetGraphic = back;
        parts.iconImage =
            ui.Picture("m_IconImage", boxObject, "chest_closed", Vec2{}, Vec2{200.0f, 170.0f});
        parts.coinGroup = ui.Node("m_CoinGroup", boxObject, Vec2{}, Vec2{250.0f, 250.0f});
        ui.Picture("Coin", parts.coinGroup, "ui_coin", Vec2{0.0f, 30.0f}, Vec2{110.0f, 110.0f});
        parts.cointText = ui.Label("m_CointText", parts.coinGroup, "0", Vec2{0.0f, -70.0f},
                                   Vec2{230.0f, 80.0f}, 56.0f, kGold);
        parts.skinGroup = ui.Node("m_SkinGroup", boxObject, Vec2{}, Vec2{250.0f, 250.0f});
        parts.skinImage =
            ui.Picture("m_SkinImage", parts.skinGroup, "", Vec2{}, Vec2{210.0f, 210.0f});
        auto* burst = boxObject->AddComponent<engine::ParticleRenderer>();
        burst->emitter.startColor = kGold;
        burst->emitter.playOnAwake = false;
        burst->emitter.duration = 0.4f;
        parts.openVfx = burst;
        auto* box = boxObject->AddComponent<LuckyBox>();
        box->Configure(parts);
        lucky.luckyBoxes.push_back(box);
    }
    lucky.get3KeyBtn = ui.Button("m_Get3KeyBtn", card, "ui_button_green", "+3 KEYS",
                                 Vec2{-220.0f, -660.0f}, Vec2{400.0f, 140.0f}, kAdBadge);
    lucky.noThanksBtn = ui.Button("m_NoThanksBtn", card, "ui_button_grey", "No thanks",
                                  Vec2{220.0f, -660.0f}, Vec2{400.0f, 140.0f});
    luckyBox->Configure(lucky, economy.coinGachas);
    luckyBox->SetSkeletonGraphic(luckyFigure, m_Inputs.skeletons);
    hideAtStart(luckyBox->gameObject());

    auto* victory = ui.PopupRoot<VictoryPopup>("VictoryPopup", hudObject, Vec2{900.0f, 1100.0f},
                                               "VICTORY!", card);
    VictoryPopup::Parts won;
    ui.Picture("Coin", card, "ui_coin", Vec2{-110.0f, 300.0f}, Vec2{120.0f, 120.0f});
    won.cointTxt = ui.Label("m_CointTxt", card, "100", Vec2{70.0f, 300.0f}, Vec2{300.0f, 120.0f},
                            90.0f, kGold);
    won.progressImg =
        ui.Picture("m_ProgressImg", card, "", Vec2{0.0f, 20.0f}, Vec2{340.0f, 340.0f});
    won.fillImg = ui.Picture("m_FillImg", card, "", Vec2{0.0f, 20.0f}, Vec2{340.0f, 340.0f});
    won.fillImg->fillMethod = engine::FillMethod::Vertical;
    won.percentTxt =
        ui.Label("m_PercentTxt", card, "0%", Vec2{0.0f, -200.0f}, Vec2{400.0f, 100.0f}, 72.0f);
    won.x3Btn = ui.Button("m_X3Btn", card, "ui_button_green", "x3 COINS", Vec2{-205.0f, -390.0f},
                          Vec2{390.0f, 150.0f}, kAdBadge);
    won.nextBtn = ui.Button("m_NextBtn", card, "ui_button_blue", "NEXT", Vec2{205.0f, -390.0f},
                            Vec2{390.0f, 150.0f});
    victory->Configure(won, economy.coinReward);
    victory->m_MrecOffset = kResultMrecOffset;
    hideAtStart(victory->gameObject());

    auto* defeat =
        ui.PopupRoot<DefeatPopup>("DefeatPopup", hudObject, Vec2{900.0f, 1000.0f}, "DEFEAT", card);
    ui.Label("Caption", card, "Your power", Vec2{0.0f, 200.0f}, Vec2{700.0f, 100.0f}, 64.0f, kInk,
             false);
    engine::Text* maxPower = ui.Label("m_MaxPowerTxt", card, "0", Vec2{0.0f, 40.0f},
                                      Vec2{700.0f, 200.0f}, 150.0f, kGold);
    engine::Button* revive = ui.Button("m_ReviveBtn", card, "ui_button_green", "REVIVE",
                                       Vec2{-205.0f, -330.0f}, Vec2{390.0f, 150.0f}, kAdBadge);
    engine::Button* tryAgain = ui.Button("m_TryAgainBtn", card, "ui_button_blue", "TRY AGAIN",
                                         Vec2{205.0f, -330.0f}, Vec2{390.0f, 150.0f});
    defeat->Configure(maxPower, tryAgain, revive);
    defeat->m_MrecOffset = kResultMrecOffset;
    hideAtStart(defeat->gameObject());

    auto* bonus = ui.PopupRoot<BonusPopup>("BonusPopup", hudObject, Vec2{900.0f, 1000.0f},
                                           "BONUS DONE!", card);
    ui.Picture("Chest", card, "chest_open", Vec2{0.0f, 150.0f}, Vec2{320.0f, 260.0f});
    ui.Picture("Coin", card, "ui_coin", Vec2{-110.0f, -60.0f}, Vec2{120.0f, 120.0f});
    engine::Text* bonusCoins =
        ui.Label("m_CointTxt", card, "0", Vec2{70.0f, -60.0f}, Vec2{300.0f, 120.0f}, 90.0f, kGold);
    engine::Button* bonusX2 = ui.Button("m_X3Btn", card, "ui_button_green", "x2 COINS",
                                        Vec2{-205.0f, -330.0f}, Vec2{390.0f, 150.0f}, kAdBadge);
    engine::Button* bonusNext = ui.Button("m_NextBtn", card, "ui_button_blue", "NEXT",
                                          Vec2{205.0f, -330.0f}, Vec2{390.0f, 150.0f});
    bonus->Configure(bonusNext, bonusX2, bonusCoins);
    bonus->m_MrecOffset = kResultMrecOffset;
    hideAtStart(bonus->gameObject());

    auto* newSkin = ui.PopupRoot<NewSkinPopup>("NewSkinPopup", hudObject, Vec2{900.0f, 1100.0f},
                                               "NEW SKIN!", card);
    ui.Picture("Glow", card, "ui_star", Vec2{0.0f, 120.0f}, Vec2{520.0f, 520.0f},
               Color{1.0f, 0.9f, 0.4f, 0.6f});
    auto* newSkinFigure = ui.Figure(card, Vec2{0.0f, 100.0f}, Vec2{440.0f, 480.0f});
    engine::Button* getSkin = ui.Button("m_GetBtn", card, "ui_button_green", "GET IT",
                                        Vec2{0.0f, -300.0f}, Vec2{480.0f, 150.0f}, kAdBadge);
    engine::Button* loseSkin = ui.Button("m_LoseBtn", card, "ui_button_grey", "Lose it",
                                         Vec2{0.0f, -450.0f}, Vec2{360.0f, 100.0f});
    newSkin->Configure(getSkin, loseSkin);
    newSkin->SetSkeletonGraphic(newSkinFigure, m_Inputs.skeletons);
    hideAtStart(newSkin->gameObject());

    auto* gameplay = hudObject->AddComponent<GameplayUI>();
    hud.choosePetPopup = choosePet;
    hud.luckyBoxPopup = luckyBox;
    hud.newSkinPopup = newSkin;
    hud.victoryPopup = victory;
    hud.defeatPopup = defeat;
    hud.bonusPopup = bonus;
    gameplay->Configure(hud, economy.x2Power);
    hideAtStart(BuildBackKey(m_Engine, canvasObject, hudObject));
    hideAtStart(hudObject);

    GameObject* ratingObject = ui.Stretched("PanelRating", canvasObject);
    auto* rating = ratingObject->AddComponent<PanelRating>();
    hideAtStart(ratingObject);

    auto* controller = canvasObject->AddComponent<UIController>();
    UIController::Views views;
    views.loadingUI = loading;
    views.menuUI = menuUI;
    views.gameplayUI = gameplay;
    views.ratingPanel = rating;
    views.canvas = canvas;
    controller->Configure(views, m_Inputs.analytics);
    return controller;
}

}  // namespace mightmaze
