#include "automation/Autopilot.h"

#include "ads/AdsManager.h"
#include "app/GameScene.h"
#include "app/PlatformServices.h"
#include "backend/ScriptableBackend.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "maze/Maze.h"
#include "ui/UIController.h"

#include <algorithm>
#include <cmath>

namespace mightmaze::app {

namespace {

// Frames a room change may take to begin once the stick is pushed.
constexpr int kMoveStartFrames = 10;
// A second: the start tutorial has taken a tap given to it by then.
constexpr int kTapAgainFrames = 60;
// More boxes than the lucky box has.
constexpr int kMaxLuckyBoxes = 32;
// From the victory popup's appearance to the end of its bar and a skin offer's appearance.
constexpr int kVictoryBarFrames = 110;

// A popup on screen that is not closing.
bool Showing(const engine::Engine& engine, const std::vector<std::string>& popups,
             std::string_view name) {
    if (std::find(popups.begin(), popups.end(), name) == popups.end()) {
        return false;
    }
    const engine::GameObject* object = engine::FindByPath(engine, name);
    const auto* animator = object != nullptr ? object->GetComponent<engine::Animator>() : nullptr;
    return animator == nullptr || !animator->isClosing();
}

// Also not covered: a full-screen ad just closed leaves the screen only in the next frame (as
// over the menu of a launch that opens with an app-open ad).
bool CanClick(const engine::Engine& engine, std::string_view path) {
    engine::GameObject* object = engine::FindByPath(engine, path);
    const auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    return button != nullptr && button->IsInteractable() &&
           engine::EventSystem::Reachable(engine, *object).reachable;
}

}  // namespace

bool Autopilot::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done() || m_Engine.isQuitRequested()) {
            return done();
        }
        Step();
    }
    return done();
}

void Autopilot::Step() {
    m_Engine.Step();
    if (AdOnScreen()) {
        CloseFullScreenAd();
    }
}

bool Autopilot::AdOnScreen() const {
    const AdsManager* ads = m_Scene.ads();
    return m_Scene.services().adStandIn().onScreen().has_value() ||
           (ads != nullptr && ads->isFakeOnScreen());
}

bool Autopilot::CloseFullScreenAd(int maxFrames) {
    // Closing an ad changes the screen outside a frame, as a click does.
    m_Popups.reset();
    AdsManager* ads = m_Scene.ads();
    if (ads != nullptr && ads->isFakeOnScreen()) {
        // The fake interstitial's close button shows after its delay in real time.
        const int frames = static_cast<int>(
            std::ceil(ads->settings().timeDelayShowBtnCloseIntersFake * 60.0f)) + 1;
        for (int frame = 0; frame < frames; ++frame) {
            m_Engine.Step();
        }
        ads->CloseIntersFake_OnClick();
        return true;
    }
    platform::HouseAdMediation* house = m_Scene.services().houseAds();
    if (house == nullptr || !house->onScreen()) {
        return false;
    }
    for (int frame = 0; frame < maxFrames && !house->closeButtonShown(); ++frame) {
        m_Engine.Step();
    }
    return house->closeButtonShown() && house->CloseAd();
}

const std::vector<std::string>& Autopilot::OpenPopups() const {
    const int frame = m_Engine.time().frameCount();
    const uint64_t tree = m_Engine.treeVersion();
    if (!m_Popups || m_Popups->frame != frame || m_Popups->tree != tree) {
        const UIController* ui = m_Scene.ui();
        m_Popups = PopupsSeen{frame, tree, ui != nullptr ? ui->OpenPopups() : std::vector<std::string>{}};
    }
    return m_Popups->names;
}

bool Autopilot::ClickNow(std::string_view path) {
    m_Popups.reset();
    return engine::ClickByPath(m_Engine, path).ok();
}

bool Autopilot::PopupOpen(std::string_view name) const {
    const auto& popups = OpenPopups();
    return std::find(popups.begin(), popups.end(), name) != popups.end();
}

bool Autopilot::Click(std::string_view path, int maxFrames) {
    if (!StepUntil([&] { return CanClick(m_Engine, path); }, maxFrames)) {
        return false;
    }
    const bool clicked = ClickNow(path);
    // A navigation goes on once the interstitial it opened has been closed.
    if (clicked && AdOnScreen()) {
        CloseFullScreenAd();
    }
    return clicked;
}

bool Autopilot::IsPlaying() const {
    const GameController* controller = m_Scene.controller();
    return controller != nullptr && controller->CurrentState() == GameState::Playing;
}

bool Autopilot::ReachMenu() {
    if (!StepUntil(
            [&] { return m_Scene.ui() != nullptr && m_Scene.ui()->CurrentScreen() == "Menu"; },
            600)) {
        return false;
    }
    // The rating prompt after a won level is answered "later", as a player in a hurry does.
    if (PopupOpen("PanelRating")) {
        return Click("PanelRating/_btnLater", 1) &&
               StepUntil([&] { return !PopupOpen("PanelRating"); }, 1);
    }
    return true;
}

bool Autopilot::StartLevelFromMenu(bool endless) {
    if (!ReachMenu()) {
        return false;
    }
    const char* button = endless                             ? "MenuUI/m_EndlessBtn"
                         : DataManager::PlayerData().isBonus ? "MenuUI/m_PlayBtn"
                                                             : "MenuUI/m_BattleBtn";
    if (!Click(button, 1)) {
        return false;
    }
    return m_Scene.ui()->CurrentScreen() == "Gameplay" && PlayOpening();
}

bool Autopilot::PlayOpening() {
    // Every opening ends with the start tutorial's tap, also when the lucky box has already
    // resumed play before it. A tap that met the lucky box's closing rather than the tutorial
    // is given again once the tutorial still waits a second later.
    bool tapped = false;
    int tappedAt = 0;
    for (int frame = 0; frame < kMaxFramesPerStep; ++frame) {
        if (tapped && IsPlaying() && !PopupOpen("StartTutorial")) {
            return true;
        }
        const bool tapAgain = tapped && frame - tappedAt > kTapAgainFrames && !IsPlaying() &&
                              Showing(m_Engine, OpenPopups(), "StartTutorial");
        if (CanClick(m_Engine, "ChoosePetPopup/m_NoThanksBtn")) {
            ClickNow("ChoosePetPopup/m_NoThanksBtn");
        } else if (!DeclineOffer() && PopupOpen("StartTutorial") && (!tapped || tapAgain)) {
            m_Backend.PushTap();
            tapped = true;
            tappedAt = frame;
        }
        Step();
    }
    return false;
}

bool Autopilot::DeclineOffer() {
    if (CanClick(m_Engine, "NewSkinPopup/m_LoseBtn")) {
        return ClickNow("NewSkinPopup/m_LoseBtn");
    }
    if (PopupOpen("NewSkinPopup")) {
        return false;
    }
    // The lucky box: its boxes opened while keys are left (a skin it holds is declined above),
    // then closed.
    if (DataManager::PlayerData().key > 0 && PopupOpen("LuckyBoxPopup")) {
        for (int box = 0; box < kMaxLuckyBoxes; ++box) {
            const std::string path = "LuckyBoxPopup/m_LuckyBoxes/" + std::to_string(box);
            if (CanClick(m_Engine, path)) {
                return ClickNow(path);
            }
        }
    }
    if (CanClick(m_Engine, "LuckyBoxPopup/m_NoThanksBtn")) {
        return ClickNow("LuckyBoxPopup/m_NoThanksBtn");
    }
    return false;
}

bool Autopilot::Walk(engine::Vec2 direction) {
    Maze* maze = m_Scene.currentMaze();
    engine::Joystick* joystick = m_Scene.joystick();
    if (maze == nullptr || joystick == nullptr) {
        return false;
    }
    const Room* from = maze->CurrentRoom();
    joystick->SetDirection(direction);
    const bool moved = StepUntil([&] { return maze->CurrentRoom() != from; }, kMoveStartFrames);
    joystick->Reset();
    if (!moved) {
        return false;
    }
    const GameController* controller = m_Scene.controller();
    for (int frame = 0; frame < kMaxFramesPerStep; ++frame) {
        const PlayerController* player = m_Scene.player();
        if (!Result().empty()) {
            return true;
        }
        if (declineOffers && DeclineOffer()) {
            continue;
        }
        if (player->CurrentState() == CharacterState::Idle && !player->IsCombating() &&
            controller->CurrentState() == GameState::Playing && !PopupOpen("FightTutorial")) {
            return true;
        }
        // The fight tutorial waits for a tap; so does the player's next blow in a boss fight.
        if (PopupOpen("FightTutorial") || (controller->CurrentState() == GameState::Fighting &&
                                           player->CurrentState() == CharacterState::Idle)) {
            m_Backend.PushTap();
        }
        Step();
    }
    return false;
}

std::string Autopilot::Result() const {
    const auto& popups = OpenPopups();
    for (const char* popup : {"VictoryPopup", "DefeatPopup", "BonusPopup"}) {
        if (Showing(m_Engine, popups, popup)) {
            return popup;
        }
    }
    return {};
}

bool Autopilot::CollectResultAndGoOn() {
    if (!StepUntil([&] { return !Result().empty(); })) {
        return false;
    }
    const std::string result = Result();
    if (result == "DefeatPopup") {
        return false;
    }
    if (result == "VictoryPopup") {
        // The skin offer opens when the bar is full; it is declined, and closes over the popup.
        if (StepUntil([&] { return PopupOpen("NewSkinPopup"); }, kVictoryBarFrames)) {
            Click("NewSkinPopup/m_LoseBtn");
            StepUntil([&] { return !PopupOpen("NewSkinPopup"); });
        }
    }
    if (!Click(result + "/m_NextBtn")) {
        return false;
    }
    return StepUntil([&] { return m_Scene.ui()->CurrentScreen() == "Menu"; });
}

}  // namespace mightmaze::app
