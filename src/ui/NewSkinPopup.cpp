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
            engine::Ref<NewSkinPopup> self(this);
            ShowRewarded([self]() {
                NewSkinPopup* popup = self.Get();
                if (popup == nullptr) {
                    return;
                }
                if (GameController::Instance != nullptr) {
                    GameController::Instance->UnlockSkin(popup->m_SkinData, false, true);
                }
                popup->Hide(kCloseDelay);
            });
        });
    }
    if (engine::Button* lose = m_LoseBtn.Get()) {
        lose->AddListener([this]() {
            LogEvent(fmt::format("click_lose_it_new_skin_{}", EventSuffix()));
            engine::Ref<NewSkinPopup> self(this);
            ShowInterstitial(
                [self]() {
                    if (NewSkinPopup* popup = self.Get()) {
                        popup->Hide(kCloseDelay);
                    }
                },
                0);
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
    if (GameController::Instance != nullptr &&
        GameController::Instance->CurrentState() == GameState::Playing) {
        GameController::Instance->PauseGame();
    }
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->ForceHideMrec();
    }
}

void NewSkinPopup::Hide(float delay) {
    BasePopup::Hide(delay, []() {
        if (GameController::Instance != nullptr &&
            GameController::Instance->CurrentState() == GameState::Pause) {
            GameController::Instance->ResumeGame();
        }
        if (AdsManager::Instance != nullptr) {
            AdsManager::Instance->RestoreMRec();
        }
    });
}

}  // namespace mightmaze
