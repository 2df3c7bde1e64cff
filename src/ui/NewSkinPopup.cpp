/*
 * Offers one skin and lets the player take it for a rewarded ad or refuse it. InitData stores the
 * skin that both button handlers later read, so it must run before a click; both paths end in
 * Hide. Show records whether it was the one to pause play, and Hide uses that to decide on
 * resuming.
 */
#include "ui/NewSkinPopup.h"

#include "ads/AdsManager.h"
#include "core/GameController.h"
#include "core/SkinData.h"

#include <fmt/format.h>

namespace mightmaze {

void NewSkinPopup::Awake() {
    if (engine::Button* get = m_GetBtn.Get()) {
        get->AddListener([this]() {
            PlayClickSound();
            LogEvent(fmt::format("click_get_it_new_skin_{}", EventSuffix()));
            // Unlocking and closing both wait in the callback, so the popup stays open until the
            // reward comes through.
            ShowRewarded(*this, [this]() {
                if (GameController::Instance != nullptr) {
                    GameController::Instance->UnlockSkin(m_SkinData, false, true);
                }
                Hide(kCloseDelay);
            });
        });
    }
    if (engine::Button* lose = m_LoseBtn.Get()) {
        lose->AddListener([this]() {
            LogEvent(fmt::format("click_lose_it_new_skin_{}", EventSuffix()));
            ShowInterstitial(
                *this, [this]() { Hide(kCloseDelay); }, 0);
        });
    }
}

std::string NewSkinPopup::EventSuffix() const {
    return fmt::format("{}_{}", ToString(m_SkinData.type), m_SkinData.skin);
}

void NewSkinPopup::InitData(const SkeletonData& data) {
    m_SkinData = data;
    LoadSkinUI(m_SkinData, CharacterState::Victory);
}

void NewSkinPopup::Show(float delay) {
    BasePopup::Show(delay);
    m_PausedPlay = GameController::Instance != nullptr &&
                   GameController::Instance->CurrentState() == GameState::Playing;
    if (m_PausedPlay) {
        GameController::Instance->PauseGame();
    }
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->ForceHideMrec();
    }
}

void NewSkinPopup::Hide(float delay) {
    // Only the pause this offer made is undone: offered from a lucky box opened during play,
    // the game stays paused under the box until the box closes.
    const bool resume = m_PausedPlay;
    m_PausedPlay = false;
    // The flag is captured by value, since the member is already cleared. The state is checked
    // again because the game may have left Pause by the time this runs; the MREC is restored
    // either way, as Show hid it either way.
    BasePopup::Hide(delay, [resume]() {
        if (resume && GameController::Instance != nullptr &&
            GameController::Instance->CurrentState() == GameState::Pause) {
            GameController::Instance->ResumeGame();
        }
        if (AdsManager::Instance != nullptr) {
            AdsManager::Instance->RestoreMRec();
        }
    });
}

}  // namespace mightmaze
