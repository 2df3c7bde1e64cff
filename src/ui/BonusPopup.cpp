/*
 * Takes the level's coin reward when the popup shows and pays it once or twice over, depending on
 * the button pressed. Awake wires both buttons to PayAndMoveOn, one behind an interstitial and one
 * behind a rewarded ad. m_RewardCoin joins the two halves: it stays 0 until Show reads it, and
 * both buttons pay from that stored amount.
 */
#include "ui/BonusPopup.h"

#include "core/GameController.h"
#include "ui/UIController.h"

#include <fmt/format.h>

namespace mightmaze {

void BonusPopup::Awake() {
    // The next button plays no click and logs no event; the reward button pays twice.
    if (engine::Button* next = m_NextBtn.Get()) {
        next->AddListener([this]() {
            ShowInterstitial(
                *this, [this]() { PayAndMoveOn(m_RewardCoin); }, 0);
        });
    }
    if (engine::Button* x3 = m_X3Btn.Get()) {
        x3->AddListener([this]() {
            PlayClickSound();
            // Widened before doubling: 1,500,000,000 coins twice over make 3,000,000,000, more
            // than 32 bits can hold.
            ShowRewarded(*this,
                         [this]() { PayAndMoveOn(static_cast<std::int64_t>(m_RewardCoin) * 2); });
        });
    }
}

void BonusPopup::Show(float delay) {
    PlaySound("sfx_ingame_win");
    m_RewardCoin =
        GameController::Instance != nullptr ? GameController::Instance->TotalRewardCoin() : 0;
    const engine::Vec2 mrecPoint = GetMrecPoint();
    // The popup's own step: it runs only while the popup is there.
    BasePopup::Show(delay, [this, mrecPoint]() {
        ShowMrec(mrecPoint);
        if (m_CointTxt) {
            m_CointTxt->text = fmt::format("{}", m_RewardCoin);
        }
    });
}

void BonusPopup::PayAndMoveOn(std::int64_t coins) {
    if (GameController::Instance != nullptr) {
        GameController::Instance->AddCoin(coins);
        if (UIController::Instance != nullptr) {
            UIController::Instance->MoveCoinUI(m_CointTxt.Get(), coins);
        }
        GameController::Instance->NextLevel();
    }
    // Outside the controller check, so the popup still closes to the menu when nothing could be
    // paid.
    Hide(kCloseDelay, [this]() {
        HideMrec();
        if (UIController::Instance != nullptr) {
            UIController::Instance->ShowMenu();
        }
    });
}

}  // namespace mightmaze
