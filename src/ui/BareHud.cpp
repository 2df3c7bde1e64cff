/*
 * Answers the level's screen requests by calling GameController straight back, so nothing waits
 * for a player's tap. Show and Reset enable the stick, and a result disables it.
 */
#include "ui/BareHud.h"

#include "core/GameController.h"

namespace mightmaze {

void BareHud::Show() {
    BaseUI::Show();
    Reset();
}

void BareHud::Reset() {
    if (engine::Joystick* joystick = m_Joystick.Get()) {
        joystick->Enable();
    }
}

void BareHud::ShowOnStartGame() {
    if (GameController::Instance != nullptr) {
        GameController::Instance->StartGame();
    }
}

void BareHud::ShowFightTutorial() {
    if (GameController::Instance != nullptr) {
        GameController::Instance->StartFighting();
    }
}

void BareHud::PlayKeyEffect(engine::Vec2) {
    if (GameController::Instance != nullptr) {
        GameController::Instance->AddKey(1);
    }
}

// Both result flags are ignored; the stick stays off until Reset or Show.
void BareHud::OpenResultPopup(bool, bool) {
    if (engine::Joystick* joystick = m_Joystick.Get()) {
        joystick->Disable();
    }
}

}  // namespace mightmaze
