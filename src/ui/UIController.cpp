#include "ui/UIController.h"

#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <utility>

namespace mightmaze {

namespace {

// How long the loading screen stays before the menu.
constexpr float kLoadingSeconds = 3.0f;

std::string_view Flag(bool value) {
    return value ? "true" : "false";
}

std::string_view ResultPopupName(bool isWinned, bool isBonus) {
    if (isBonus) {
        return "BonusPopup";
    }
    return isWinned ? "VictoryPopup" : "DefeatPopup";
}

}  // namespace

UIController* UIController::Instance = nullptr;

void UIController::Awake() {
    if (Instance != nullptr && Instance != this) {
        spdlog::warn("UIController: a second screen manager replaces the registered one");
    }
    Instance = this;
}

void UIController::Start() {
    // A level loaded before the first frame (a test, a scripted start) keeps its screen.
    if (!m_CurrentScreen.empty()) {
        return;
    }
    ShowLoading();
    engine::Ref<UIController> self(this);
    engine().tweens().DelayedCall(
        kLoadingSeconds,
        [self]() {
            UIController* ui = self.Get();
            if (ui != nullptr && ui->m_CurrentScreen == "Loading") {
                ui->ShowMenu();
            }
        },
        gameObject());
}

void UIController::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void UIController::SwitchTo(std::string screen) {
    m_CurrentScreen = std::move(screen);
    m_Popups.clear();
}

void UIController::ShowLoading() {
    m_Requests.emplace_back("ShowLoading()");
    SwitchTo("Loading");
}

void UIController::ShowMenu() {
    m_Requests.emplace_back("ShowMenu()");
    SwitchTo("Menu");
}

void UIController::ShowGameplay(bool isRetried) {
    m_Requests.push_back(fmt::format("ShowGameplay({})", Flag(isRetried)));
    // The HUD frees the stick whenever it opens a level, and freezes it under a result.
    if (engine::Joystick* joystick = Joystick()) {
        joystick->Enable();
    }
    if (isRetried) {
        m_Popups.clear();
    } else {
        SwitchTo("Gameplay");
    }
}

void UIController::ShowGameOver(bool isWinned, bool isBonus) {
    m_Requests.push_back(fmt::format("ShowGameOver({}, {})", Flag(isWinned), Flag(isBonus)));
    if (engine::Joystick* joystick = Joystick()) {
        joystick->Disable();
    }
    m_Popups.emplace_back(ResultPopupName(isWinned, isBonus));
}

void UIController::ShowOnStartGame() {
    m_Requests.emplace_back("ShowOnStartGame()");
    if (GameController::Instance != nullptr) {
        GameController::Instance->StartGame();
    }
}

void UIController::ShowFightTutorial() {
    m_Requests.emplace_back("ShowFightTutorial()");
    if (GameController::Instance != nullptr) {
        GameController::Instance->StartFighting();
    }
}

void UIController::OpenNewSkinPopup(const SkeletonData& data) {
    m_Requests.push_back(fmt::format("OpenNewSkinPopup({})", data.skin));
    m_Popups.emplace_back("NewSkinPopup");
}

void UIController::MoveKeyUI(engine::Vec3 keyPos) {
    m_Requests.push_back(fmt::format("MoveKeyUI({}, {})", keyPos.x, keyPos.y));
    if (GameController::Instance != nullptr) {
        GameController::Instance->AddKey(1);
    }
}

void UIController::ShowRatingPanel() {
    m_Requests.emplace_back("ShowRatingPanel()");
}

}  // namespace mightmaze
