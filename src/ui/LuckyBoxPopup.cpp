#include "ui/LuckyBoxPopup.h"

#include "ads/AdsManager.h"
#include "core/GameController.h"

namespace mightmaze {

namespace {

constexpr float kCloseDelay = 1.0f;

}  // namespace

void LuckyBoxPopup::Awake() {
    if (engine::Button* noThanks = m_NoThanksBtn.Get()) {
        noThanks->AddListener([this]() { Hide(kCloseDelay); });
    }
}

void LuckyBoxPopup::Show(float delay) {
    BasePopup::Show(delay);
    if (GameController::Instance != nullptr &&
        GameController::Instance->CurrentState() == GameState::Playing) {
        GameController::Instance->PauseGame();
    }
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->ForceHideMrec();
    }
}

void LuckyBoxPopup::Hide(float delay) {
    engine::Ref<LuckyBoxPopup> self(this);
    ShowInterstitial(
        [self, delay]() {
            LuckyBoxPopup* popup = self.Get();
            if (popup == nullptr) {
                return;
            }
            popup->BasePopup::Hide(delay);
            // Taken out first: the action may open the popup again and set a new one.
            std::function<void()> done = std::move(popup->callback);
            popup->callback = nullptr;
            if (done) {
                done();
            }
            // Only a paused game is resumed: a boss fight that began while the box was open
            // (the third key landed as the player walked into the boss room) must stay a fight,
            // and a level still waiting for its first tap must go on waiting for it.
            if (GameController::Instance != nullptr &&
                GameController::Instance->CurrentState() == GameState::Pause) {
                GameController::Instance->ResumeGame();
            }
            if (AdsManager::Instance != nullptr && AdsManager::Instance->IsMrecShow()) {
                AdsManager::Instance->ShowMRec();
            }
        },
        0);
}

}  // namespace mightmaze
