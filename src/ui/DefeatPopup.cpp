#include "ui/DefeatPopup.h"

#include "core/GameController.h"
#include "core/Utils.h"
#include "presentation/AudioController.h"

namespace mightmaze {

namespace {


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
        DefeatPopup* popup = self.Get();
        if (popup == nullptr) {
            return;
        }
        popup->ShowMrec(mrecPoint);
        engine::Text* text = popup->m_MaxPowerTxt.Get();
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
                popup->Hide(kCloseDelay, [self]() {
                    if (DefeatPopup* closed = self.Get()) {
                        closed->HideMrec();
                    }
                });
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
            popup->Hide(kCloseDelay, [self]() {
                if (DefeatPopup* closed = self.Get()) {
                    closed->HideMrec();
                }
                if (AudioController::Instance != nullptr) {
                    AudioController::Instance->PlayMusic("bgm_ingame", 1.0f);
                }
            });
        }
    });
}

}  // namespace mightmaze
