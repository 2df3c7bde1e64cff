/*
 * Shows the power reached after a defeat and leads on to a retry or a revival. Each button runs
 * its ad first, and only the ad's callback touches the game and then hides the popup. The banner
 * put up by Show is taken down in the hide's own callback, so both ways out have to pass one that
 * calls HideMrec.
 */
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
    // The popup's own step: it runs only while the popup is there.
    BasePopup::Show(delay, [this, mrecPoint]() {
        ShowMrec(mrecPoint);
        engine::Text* text = m_MaxPowerTxt.Get();
        // The power is read when this step runs, not when Show is called; without a controller the
        // label keeps its text.
        if (text != nullptr && GameController::Instance != nullptr) {
            text->text = Utils::ModifyBigValue(GameController::Instance->GetCurrentPlayerPower());
        }
    });
}

void DefeatPopup::TryAgainOnClick() {
    PlayClickSound();
    LogEvent("click_defeat_try_again");
    ShowInterstitial(
        *this,
        [this]() {
            if (GameController::Instance != nullptr) {
                GameController::Instance->RetryLevel();
            }
            // The retry is asked for before the hide starts, so it doesn't wait for kCloseDelay.
            Hide(kCloseDelay, [this]() { HideMrec(); });
        },
        1);
}

void DefeatPopup::ReviveOnClick() {
    PlayClickSound();
    LogEvent("click_defeat_try_revive");
    ShowRewarded(*this, [this]() {
        if (GameController::Instance != nullptr) {
            GameController::Instance->Revive();
        }
        Hide(kCloseDelay, [this]() {
            HideMrec();
            // Only the revive path starts the level music here, once the hide calls back.
            if (AudioController::Instance != nullptr) {
                AudioController::Instance->PlayMusic("bgm_ingame", 1.0f);
            }
        });
    });
}

}  // namespace mightmaze
