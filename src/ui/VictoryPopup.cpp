/*
 * Runs the win popup from the saved progress to the next level. Show writes the reward and the old
 * progress into the view, saves the new progress and leaves the bar's move in m_PendingFill
 * through the step it hands to the base popup. OnEnable takes that move and starts the bar and the
 * celebration. Either button pays the coins from its ad callback, sends them flying and closes the
 * popup, after which the level advances and the menu comes up. The reward has to be set before
 * Show, which prints it.
 */
#include "ui/VictoryPopup.h"

#include "core/DataManager.h"
#include "core/GameController.h"
#include "core/Saturating.h"
#include "engine/Engine.h"
#include "ui/UIController.h"

#include <fmt/format.h>

#include <optional>

namespace mightmaze {

namespace {

constexpr std::int32_t kProgressPerWin = 25;
constexpr std::int32_t kProgressFull = 100;
constexpr float kBarDelay = 0.5f;
constexpr float kBarDuration = 0.5f;

}  // namespace

void VictoryPopup::BindParts(engine::PartBinder& parts) {
    parts.Bind(m_NextBtn, "m_NextBtn");
    parts.Bind(m_X3Btn, "m_X3Btn");
    parts.Bind(m_ProgressImg, "m_ProgressImg");
    parts.Bind(m_FillImg, "m_FillImg");
    parts.Bind(m_PercentTxt, "m_PercentTxt");
    parts.Bind(m_CointTxt, "m_CointTxt");
    parts.Bind(m_Title, "Title");
    // Remembered before any rise has moved the title; both the rise and its clean-up return to
    // this place.
    if (const engine::RectTransform* title = m_Title.Get()) {
        m_TitlePlace = title->anchoredPosition;
    }
    // Bind fills an existing Ref, so the two slots must be there first.
    m_Bursts.assign(2, {});
    parts.Bind(m_Bursts[0], "Ribbon");
    parts.Bind(m_Bursts[1], "Coin");
}

void VictoryPopup::Awake() {
    if (engine::Button* next = m_NextBtn.Get()) {
        next->AddListener([this]() { NextOnClick(); });
    }
    if (engine::Button* x3 = m_X3Btn.Get()) {
        x3->AddListener([this]() { X3OnClick(); });
    }
}

void VictoryPopup::Show(float delay) {
    PlaySound("sfx_ingame_win");
    const engine::Vec2 mrecPoint = GetMrecPoint();
    if (engine::Text* coins = m_CointTxt.Get()) {
        coins->text = fmt::format("{}", m_CoinReward);
    }

    // The skin being won, copied: the offer at the end must name the target before this win.
    const PlayerData& saved = DataManager::PlayerData();
    std::optional<SkeletonData> target;
    if (GameController::Instance != nullptr) {
        if (const SkeletonData* entry = GameController::Instance->GetSkeletonData(
                saved.unlockingSkin.skinName, saved.unlockingSkin.type)) {
            target = *entry;
        }
    }
    if (target) {
        if (engine::Image* back = m_ProgressImg.Get()) {
            back->sprite = target->grayUnlock;
        }
        if (engine::Image* fill = m_FillImg.Get()) {
            fill->sprite = target->colorUnlock;
        }
    }

    // Copied before the save, since `saved` refers to the stored data. With 50 stored, 75 is saved
    // at once while the label reads 50% and the bar stands at 0.5; the bar moves to 0.75 later.
    // Leaving during the animation therefore loses no progress.
    const std::int32_t oldProgress = saved.progressUnlocking;
    const std::int32_t newProgress = SaturatingAdd(oldProgress, kProgressPerWin);
    DataManager::SaveProgressUnlocking(newProgress);
    if (engine::Text* percent = m_PercentTxt.Get()) {
        percent->text = fmt::format("{}%", oldProgress);
    }
    if (engine::Image* fill = m_FillImg.Get()) {
        fill->SetFillAmount(static_cast<float>(oldProgress) / 100.0f);
    }

    // The popup's own step: it runs only while the popup is there.
    BasePopup::Show(delay, [this, mrecPoint, newProgress, target]() {
        ShowMrec(mrecPoint);
        m_PendingFill = BarFill{newProgress, target};
    });
}

void VictoryPopup::OnEnable() {
    // The pending move is emptied as it is taken, so enabling the popup again without a new Show
    // replays neither the bar nor the celebration.
    if (m_PendingFill) {
        BarFill fill = std::move(*m_PendingFill);
        m_PendingFill.reset();
        StartCoroutine(FillBar(std::move(fill)));
        Celebrate();
    }
}

void VictoryPopup::OnDisable() {
    if (engine::RectTransform* title = m_Title.Get()) {
        // The tween is killed before the title is put back; one still running would move it away
        // again. It is found by the title's object, the target Celebrate gave it.
        engine().tweens().Kill(title->gameObject());
        title->anchoredPosition = m_TitlePlace;
    }
}

void VictoryPopup::Celebrate() {
    for (const auto& burst : m_Bursts) {
        if (burst) {
            burst->Play();
        }
    }
    engine::RectTransform* title = m_Title.Get();
    if (title == nullptr) {
        return;
    }
    // With its place at y = 300 the title starts at 210 and rises for half a second. OutBack
    // carries it slightly past its place before it settles there.
    title->anchoredPosition = m_TitlePlace - engine::Vec2{0.0f, kTitleRise};
    engine::Ref<engine::RectTransform> rising(title);
    engine()
        .tweens()
        .To([rising]() { return rising ? rising->anchoredPosition : engine::Vec2{}; },
            [rising](engine::Vec2 at) {
                if (rising) {
                    rising->anchoredPosition = at;
                }
            },
            m_TitlePlace, kTitleRiseTime)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(title->gameObject());
}

engine::Routine VictoryPopup::FillBar(BarFill fill) {
    // The bar rests at the old value for 0.5 seconds and then moves for 0.5, so the new percentage
    // and any skin offer come about a second after the popup appears.
    co_await engine::WaitForSeconds{kBarDelay};
    // The routine stops with the popup, so `this` stays valid across the wait.
    engine::Image* image = m_FillImg.Get();
    if (image == nullptr) {
        co_return;
    }
    // The routine ends once the tween is started, so the tween's callbacks hold Refs and check
    // them instead of relying on the routine or on `this`.
    engine::Ref<engine::Image> fillRef(image);
    engine::Ref<VictoryPopup> self(this);
    // The end of the move is the tween's completion, on the frame the bar arrives.
    engine()
        .tweens()
        .To([fillRef]() { return fillRef ? fillRef->fillAmount() : 0.0f; },
            [fillRef](float amount) {
                if (fillRef) {
                    fillRef->SetFillAmount(amount);
                }
            },
            static_cast<float>(fill.progress) / 100.0f, kBarDuration)
        .SetTarget(image->gameObject())
        .OnComplete([self, fill]() {
            VictoryPopup* popup = self.Get();
            if (popup == nullptr) {
                return;
            }
            if (engine::Text* percent = popup->m_PercentTxt.Get()) {
                percent->text = fmt::format("{}%", fill.progress);
            }
            // A win at 75 reaches exactly 100 and opens the offer. Without a known target the bar
            // still fills, but nothing is offered.
            if (fill.progress == kProgressFull && fill.target && UIController::Instance != nullptr) {
                UIController::Instance->OpenNewSkinPopup(*fill.target);
            }
        });
}

void VictoryPopup::NextOnClick() {
    PlayClickSound();
    LogEvent("click_victory_next");
    // Payment and closing both wait for the ad callback. Without a game controller no coins are
    // paid, but the popup still closes.
    ShowInterstitial(
        *this,
        [this]() {
            if (GameController::Instance != nullptr) {
                GameController::Instance->AddCoin(m_CoinReward);
                FlyReward(m_CoinReward);
            }
            CloseAndMoveOn();
        },
        0);
}

void VictoryPopup::X3OnClick() {
    PlayClickSound();
    ShowRewarded(*this, [this]() {
        if (GameController::Instance != nullptr) {
            // Widened before the multiplication, so a reward near the 32-bit limit does not
            // overflow when tripled; 100 gives 300.
            const auto coins = static_cast<std::int64_t>(m_CoinReward) * 3;
            GameController::Instance->AddCoin(coins);
            FlyReward(coins);
        }
        CloseAndMoveOn();
    });
}

// Only the picture of the payment: the coins are already added when this runs, so a missing label
// or HUD costs the flight and not the reward.
void VictoryPopup::FlyReward(std::int64_t coins) const {
    if (UIController::Instance != nullptr) {
        UIController::Instance->MoveCoinUI(m_CointTxt.Get(), coins);
    }
}

void VictoryPopup::CloseAndMoveOn() {
    // The level changes in the hide callback, not at the press, so the popup is not pulled from
    // under its own closing.
    Hide(kCloseDelay, [this]() {
        HideMrec();
        NextLevel();
    });
}

void VictoryPopup::NextLevel() {
    if (GameController::Instance != nullptr) {
        GameController::Instance->NextLevel();
    }
    if (UIController::Instance != nullptr) {
        UIController::Instance->ShowMenu();
    }
}

}  // namespace mightmaze
