#include "ui/LeaveLevelPopup.h"

#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace mightmaze {

void LeaveLevelPopup::Awake() {
    if (engine::Button* yes = m_YesBtn.Get()) {
        yes->AddListener([this] { Leave(); });
    }
    if (engine::Button* no = m_NoBtn.Get()) {
        no->AddListener([this] { Hide(0.0f); });
    }
}

void LeaveLevelPopup::Show(float delay) {
    BasePopup::Show(delay);
    GameController* controller = GameController::Instance;
    if (controller != nullptr && controller->CurrentState() == GameState::Playing) {
        controller->PauseGame();
        m_PausedPlay = true;
    }
    if (controller != nullptr && controller->CurrentState() == GameState::Fighting &&
        !m_HeldFight) {
        engine().time().Hold();
        m_HeldFight = true;
    }
}

void LeaveLevelPopup::Hide(float delay) {
    BasePopup::Hide(delay, [this] { ResumePlay(); });
}

void LeaveLevelPopup::ResumePlay() {
    GameController* controller = GameController::Instance;
    if (m_PausedPlay && controller != nullptr && controller->CurrentState() == GameState::Pause) {
        controller->ResumeGame();
    }
    m_PausedPlay = false;
    ReleaseFight();
}

void LeaveLevelPopup::ReleaseFight() {
    if (m_HeldFight) {
        engine().time().Release();
        m_HeldFight = false;
    }
}

void LeaveLevelPopup::Leave() {
    // Gone at once, not after the closing delay: the back button underneath must be uncovered
    // when it is pressed. Play resumes first, so that the level is left as from play.
    ResumePlay();
    gameObject()->SetActive(false);
    if (auto left = engine::ClickByPath(engine(), m_LeaveButton); !left) {
        spdlog::warn("The level cannot be left: {}", left.error());
    }
}

}  // namespace mightmaze
