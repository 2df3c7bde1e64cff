#include "ui/DefeatPopup.h"

#include "ads/AdsManager.h"
#include "core/GameController.h"
#include "core/Utils.h"
#include "presentation/AudioController.h"

namespace mightmaze {

namespace {


void HideMRec() {
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->HideMRec();
    }
}

}  // namespace

void DefeatPopup::Awake() {
    if (engine::Button* tryAgain = m_TryAgainBtn.Get()) {
        tryAgain->AddListener([this]() { TryAgainOnClick(); });
    }
    if (engine::Button* revive = m_ReviveBtn.Get()) {
        revive->AddListener([this]() { ReviveOnClick(); });
    }
}

void DefeatPopup::Show(float delay) {
    PlaySound("sfx_ingame_lose");
    const engine::Vec2 mrecPoint = GetMrecPoint();
    engine::Ref<DefeatPopup> self(this);
    BasePopup::Show(delay, [self, mrecPoint]() {
        if (AdsManager::Instance != nullptr) {
            AdsManager::Instance->ShowMRec(mrecPoint);
        }
        DefeatPopup* popup = self.Get();
        engine::Text* text = popup != nullptr ? popup->m_MaxPowerTxt.Get() : nullptr;
        if (text != nullptr && GameController::Instance != nullptr) {
            text->text = Utils::ModifyBigValue(GameController::Instance->GetCurrentPlayerPower());
        }
    });
}

void DefeatPopup::TryAgainOnClick() {
    PlayClickSound();
    LogEvent("click_defeat_try_again");
    engine::Ref<DefeatPopup> self(this);
    ShowInterstitial(
        [self]() {
            if (GameController::Instance != nullptr) {
                GameController::Instance->RetryLevel();
            }
            if (DefeatPopup* popup = self.Get()) {
                popup->Hide(kCloseDelay, HideMRec);
            }
        },
        1);
}

void DefeatPopup::ReviveOnClick() {
    PlayClickSound();
    LogEvent("click_defeat_try_revive");
    engine::Ref<DefeatPopup> self(this);
    ShowRewarded([self]() {
        if (GameController::Instance != nullptr) {
            GameController::Instance->Revive();
        }
        if (DefeatPopup* popup = self.Get()) {
            popup->Hide(kCloseDelay, []() {
                HideMRec();
                if (AudioController::Instance != nullptr) {
                    AudioController::Instance->PlayMusic("bgm_ingame", 1.0f);
                }
            });
        }
    });
}

}  // namespace mightmaze
