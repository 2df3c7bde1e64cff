#include "ui/BonusPopup.h"

#include "core/GameController.h"
#include "ui/UIController.h"

#include <fmt/format.h>

namespace mightmaze {

void BonusPopup::Awake() {
    // The next button plays no click and logs no event; the reward button pays twice.
    if (engine::Button* next = m_NextBtn.Get()) {
        next->AddListener([this]() {
            engine::Ref<BonusPopup> self(this);
            ShowInterstitial(
                [self]() {
                    if (BonusPopup* popup = self.Get()) {
                        popup->PayAndMoveOn(popup->m_RewardCoin);
                    }
                },
                0);
        });
    }
    if (engine::Button* x3 = m_X3Btn.Get()) {
        x3->AddListener([this]() {
            PlayClickSound();
            engine::Ref<BonusPopup> self(this);
            ShowRewarded([self]() {
                if (BonusPopup* popup = self.Get()) {
                    popup->PayAndMoveOn(static_cast<std::int64_t>(popup->m_RewardCoin) * 2);
                }
            });
        });
    }
}

void BonusPopup::Show(float delay) {
    PlaySound("sfx_ingame_win");
    m_RewardCoin =
        GameController::Instance != nullptr ? GameController::Instance->TotalRewardCoin() : 0;
    const engine::Vec2 mrecPoint = GetMrecPoint();
    engine::Ref<BonusPopup> self(this);
    BasePopup::Show(delay, [self, mrecPoint]() {
        BonusPopup* popup = self.Get();
        if (popup == nullptr) {
            return;
        }
        popup->ShowMrec(mrecPoint);
        if (popup->m_CointTxt) {
            popup->m_CointTxt->text = fmt::format("{}", popup->m_RewardCoin);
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
    engine::Ref<BonusPopup> self(this);
    Hide(kCloseDelay, [self]() {
        if (BonusPopup* popup = self.Get()) {
            popup->HideMrec();
        }
        if (UIController::Instance != nullptr) {
            UIController::Instance->ShowMenu();
        }
    });
}

}  // namespace mightmaze
