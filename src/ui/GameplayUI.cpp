#include "ui/GameplayUI.h"

#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "presentation/AudioController.h"
#include "ui/BonusPopup.h"
#include "ui/ChoosePetPopup.h"
#include "ui/CoinCounter.h"
#include "ui/DefeatPopup.h"
#include "ui/FloatingText.h"
#include "ui/KeyUI.h"
#include "ui/LuckyBoxPopup.h"
#include "ui/NewSkinPopup.h"
#include "ui/Tutorial.h"
#include "ui/UIController.h"
#include "ui/VictoryPopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace mightmaze {

namespace {

// The first level from which a pet is offered before play.
constexpr std::int32_t kPetLevel = 5;
// The key count that opens the lucky box.
constexpr std::int32_t kLuckyBoxKeys = 3;
constexpr float kPopupDelay = 0.5f;
constexpr float kResultDelay = 1.0f;
constexpr float kKeyFlight = 0.5f;
// The coins of one win leave one after another and each takes a little less than a key, so
// that a result popup's reward has landed by the time the popup has closed.
constexpr float kCoinFlight = 0.35f;
constexpr float kCoinStagger = 0.03f;
// Where the "x2" of a doubled power pops, from the player's feet: over its power number.
constexpr engine::Vec2 kX2PopAbovePlayer{0.0f, 330.0f};

}  // namespace

void GameplayUI::BindParts(engine::PartBinder& parts) {
    parts.Bind(joystick, "joystick");
    parts.Bind(m_BackBtn, "m_BackBtn");
    parts.Bind(m_RetryBtn, "m_RetryBtn");
    parts.Bind(m_X2PowerBtn, "m_X2PowerBtn");
    parts.Bind(m_LevelTxt, "m_LevelTxt");
    parts.Bind(m_CoinCounter, "Bars/Coins/m_CoinTxt");
    parts.Bind(m_StartTutorial, "StartTutorial");
    parts.Bind(m_FightTutorial, "FightTutorial");
    parts.Bind(m_GoalObj, "StartTutorial/Band/Caption");
    parts.Bind(m_BonusGoalObj, "StartTutorial/Band/BonusCaption");
    parts.Bind(m_ChoosePetPopup, "ChoosePetPopup");
    parts.Bind(m_LuckyBoxPopup, "LuckyBoxPopup");
    parts.Bind(m_NewSkinPopup, "NewSkinPopup");
    parts.Bind(m_VictoryPopup, "VictoryPopup");
    parts.Bind(m_DefeatPopup, "DefeatPopup");
    parts.Bind(m_BonusPopup, "BonusPopup");
    parts.BindEach(m_Keys, "Bars/m_Keys");
    parts.Bind(m_KeyEffect, "m_KeyEffect");
    parts.BindEach(m_CoinEffects, "m_CoinEffects");
    parts.Bind(m_CoinIcon, "Bars/Coins/Icon");
    parts.Bind(m_X2Pop, "m_X2Pop");
    parts.BindEach(m_BlowTexts, "m_BlowTexts");
}

void GameplayUI::Awake() {
    m_Controller = GameController::Instance;
    // Wired at creation, so that the HUD answers from the frame it first appears.
    if (m_BackBtn) {
        m_BackBtn->AddListener([this]() { BackOnClick(); });
    }
    if (m_RetryBtn) {
        m_RetryBtn->AddListener([this]() { RetryOnClick(); });
    }
    if (m_X2PowerBtn) {
        m_X2PowerBtn->AddListener([this]() { X2PowerOnClick(); });
    }
    if (GameController* controller = m_Controller.Get()) {
        m_CoinChangedId = controller->onCoinChanged.Add([this]() { UpdateVisual(); });
        m_KeyChangedId = controller->onKeyChanged.Add([this]() { UpdateVisual(); });
    }
    if (m_StartTutorial) {
        // Hiding a popup is what moves the opening on: the start tutorial leads to StartGame, the
        // pet choice to PreStartGame.
        m_StartTutorial->onHided.Add([this]() { StartGame(); });
    }
    if (m_ChoosePetPopup) {
        m_ChoosePetPopup->onHided.Add([this]() { PreStartGame(); });
    }
}

void GameplayUI::OnDestroy() {
    if (GameController* controller = m_Controller.Get()) {
        controller->onCoinChanged.Remove(m_CoinChangedId);
        controller->onKeyChanged.Remove(m_KeyChangedId);
    }
}

void GameplayUI::Show() {
    BaseUI::Show();
    ResumeButtons();
    if (m_StartTutorial) {
        m_StartTutorial->BaseUI::Hide();
    }
    if (m_FightTutorial) {
        m_FightTutorial->BaseUI::Hide();
    }
    if (m_CoinCounter) {
        m_CoinCounter->Snap();
    }
    UpdateVisual();
    CheckForOpenChoosePet();
}

void GameplayUI::Hide() {
    LandFlyingKey();
    LandFlyingCoins();
    for (BasePopup* popup : std::initializer_list<BasePopup*>{
             m_StartTutorial.Get(), m_FightTutorial.Get(), m_ChoosePetPopup.Get(),
             m_LuckyBoxPopup.Get(), m_NewSkinPopup.Get(), m_VictoryPopup.Get(), m_DefeatPopup.Get(),
             m_BonusPopup.Get()}) {
        if (popup != nullptr) {
            popup->Cancel();
        }
    }
    BaseUI::Hide();
}

void GameplayUI::ResumeButtons() {
    // Without an ended level there is no saved state to restore, and m_X2WasPressable would be out
    // of date.
    if (!m_LevelEnded) {
        return;
    }
    m_LevelEnded = false;
    for (const auto& button : {m_BackBtn, m_RetryBtn}) {
        if (button) {
            button->SetInteractable(true);
        }
    }
    if (m_X2PowerBtn) {
        m_X2PowerBtn->SetInteractable(m_X2WasPressable);
    }
}

void GameplayUI::LandFlyingKey() {
    // A key still flying is the player's: cancelling its flight must not lose it, nor leave its
    // picture standing where the flight stopped.
    if (!m_KeyEffect || !m_KeyEffect->gameObject()->activeSelf()) {
        return;
    }
    // The active picture is the sign that a key is in flight. Stopping the flight and hiding the
    // picture come before AddKey, so that the same key is not landed twice.
    engine().tweens().Kill(m_KeyEffect->gameObject());
    m_KeyEffect->gameObject()->SetActive(false);
    if (GameController* controller = m_Controller.Get()) {
        controller->AddKey(1);
    }
}

void GameplayUI::UpdateVisual() {
    const PlayerData& saved = DataManager::PlayerData();
    if (m_LevelTxt) {
        const GameController* controller = m_Controller.Get();
        const std::int32_t endless = controller != nullptr ? controller->EndlessLevel() : 0;
        m_LevelTxt->text = endless > 0     ? fmt::format("Endless {}", endless)
                           : saved.isBonus ? std::string("Level Bonus")
                                           : fmt::format("Level {}", saved.level);
    }
    if (m_CoinCounter) {
        m_CoinCounter->Refresh();
    }
    for (size_t i = 0; i < m_Keys.size(); ++i) {
        if (m_Keys[i]) {
            m_Keys[i]->SetStatus(static_cast<std::int32_t>(i) < saved.key);
        }
    }
    if (m_RetryBtn) {
        m_RetryBtn->gameObject()->SetActive(!saved.isBonus);
    }
    if (m_GoalObj) {
        m_GoalObj->SetActive(!saved.isBonus || !m_BonusGoalObj);
    }
    if (m_BonusGoalObj) {
        m_BonusGoalObj->SetActive(saved.isBonus);
    }
    ShowPlayControls();
}

void GameplayUI::Update() {
    ShowPlayControls();
    // A coin whose flight was cut short without landing (its tween killed) still counts.
    for (CoinFlight& flight : m_CoinFlights) {
        if (flight.share > 0 && !flight.tween.IsActive()) {
            LandCoin(flight);
        }
    }
}

void GameplayUI::ShowPlayControls() {
    const GameController* controller = m_Controller.Get();
    // Neither can be used in a boss fight (taps strike) nor once the level has ended (a won
    // level under its popup and after it closes, a lost one until its revive).
    const bool fighting =
        controller != nullptr && controller->CurrentState() == GameState::Fighting;
    const bool usable = !fighting && !m_LevelEnded;
    if (joystick) {
        joystick->gameObject()->SetActive(usable);
    }
    if (m_X2PowerBtn) {
        m_X2PowerBtn->gameObject()->SetActive(usable && !DataManager::PlayerData().isBonus);
    }
}

void GameplayUI::CheckForOpenChoosePet() {
    const PlayerData& saved = DataManager::PlayerData();
    // Levels 1 to 4, bonus levels and a HUD without the popup go straight on. From level 5 the
    // popup comes first, and its onHided listener makes the same PreStartGame call.
    if (saved.level < kPetLevel || saved.isBonus || !m_ChoosePetPopup) {
        PreStartGame();
        return;
    }
    m_ChoosePetPopup->Show(kPopupDelay);
}

bool GameplayUI::CheckLuckyBox() const {
    return DataManager::PlayerData().key == kLuckyBoxKeys;
}

void GameplayUI::OpenLuckyBox(std::function<void()> callback) {
    PlaySound("sfx_unlock_new_chess");
    // With no popup to close, the callback runs at once; otherwise whatever waits for the box
    // would never happen.
    if (!m_LuckyBoxPopup) {
        if (callback) {
            callback();
        }
        return;
    }
    m_LuckyBoxPopup->Show(kPopupDelay);
    m_LuckyBoxPopup->callback = std::move(callback);
}

void GameplayUI::PreStartGame() {
    if (joystick) {
        joystick->Enable();
    }
    if (m_X2PowerBtn) {
        // Each level starts with the double power available again, whatever happened to it in the
        // last one.
        m_X2PowerBtn->SetInteractable(true);
    }
    if (GameController* controller = m_Controller.Get()) {
        controller->PreStartGame();
    }
}

void GameplayUI::ShowOnStartGame() {
    if (CheckLuckyBox()) {
        // Run by the lucky box's own held step, while the box (a part of this screen) is there.
        OpenLuckyBox([this]() { ShowStartTutorial(); });
    } else {
        ShowStartTutorial();
    }
}

void GameplayUI::ShowStartTutorial() {
    if (m_StartTutorial) {
        m_StartTutorial->Show(kPopupDelay);
    }
}

void GameplayUI::StartGame() {
    if (GameController* controller = m_Controller.Get()) {
        controller->StartGame();
    }
}

void GameplayUI::StartFighting() {
    if (GameController* controller = m_Controller.Get()) {
        controller->StartFighting();
    }
}

void GameplayUI::ShowFightTutorial() {
    if (joystick) {
        joystick->Disable();
    }
    StartFighting();
    if (m_FightTutorial) {
        m_FightTutorial->Show(kPopupDelay);
    }
}

void GameplayUI::Reset() {
    LandFlyingKey();
    LandFlyingCoins();
    engine().tweens().KillAll();
    // A popup whose closing was pending when the level was retried (the lucky box, or the
    // defeat popup, closed a moment before the HUD's retry) would stay open over the HUD for
    // good, its hide dropped with the rest: such popups are closed at once. A result popup
    // that asks for the retry itself (the level has ended) closes on its own after it, and the
    // tutorials stay as they are, as the opening shows the start tutorial again.
    std::vector<BasePopup*> closing{m_ChoosePetPopup.Get(), m_LuckyBoxPopup.Get(),
                                    m_NewSkinPopup.Get()};
    if (!m_LevelEnded) {
        closing.insert(closing.end(),
                       {m_VictoryPopup.Get(), m_DefeatPopup.Get(), m_BonusPopup.Get()});
    }
    for (BasePopup* popup : closing) {
        if (popup != nullptr) {
            popup->Cancel();
        }
    }
    ResumeButtons();
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayMusic("bgm_lobby", 1.0f);
    }
    CheckForOpenChoosePet();
}

void GameplayUI::Revived() {
    if (m_FightTutorial) {
        m_FightTutorial->Cancel();
    }
    ResumeButtons();
    // A box earned while the result was pending was held back by PlayKeyEffect, and is opened now
    // that play goes on.
    if (CheckLuckyBox()) {
        OpenLuckyBox(nullptr);
    }
}

void GameplayUI::OpenResultPopup(bool isWinned, bool isBonus) {
    if (joystick) {
        joystick->Reset();
        joystick->Disable();
    }
    // The level is over: a retry, a way back or a double power now would play on a finished
    // level under its pending popup.
    if (!m_LevelEnded) {
        // The state is saved only on the first call. A second one would find the button already
        // disabled below and store false, and a revive would then lose a double power not yet
        // used.
        m_LevelEnded = true;
        m_X2WasPressable = m_X2PowerBtn && m_X2PowerBtn->interactable();
    }
    for (const auto& button : {m_BackBtn, m_RetryBtn, m_X2PowerBtn}) {
        if (button) {
            button->SetInteractable(false);
        }
    }
    // The bonus is tested first, so a bonus level opens its own popup whether or not it was won.
    if (isBonus) {
        if (m_BonusPopup) {
            m_BonusPopup->Show(kResultDelay);
        }
    } else if (isWinned) {
        if (m_VictoryPopup) {
            m_VictoryPopup->Show(kResultDelay);
        }
    } else if (m_DefeatPopup) {
        m_DefeatPopup->Show(kResultDelay);
    }
}

void GameplayUI::OpenNewSkinPopup(const SkeletonData& data) {
    PlaySound("sfx_unlock_new_chess");
    if (m_NewSkinPopup) {
        m_NewSkinPopup->InitData(data);
        m_NewSkinPopup->Show(kPopupDelay);
    }
}

void GameplayUI::PlayKeyEffect(engine::Vec2 keyPos) {
    KeyUI* target = nullptr;
    for (const auto& slot : m_Keys) {
        if (slot && !slot->IsUnlocked()) {
            target = slot.Get();
            break;
        }
    }
    engine::RectTransform* effect = m_KeyEffect.Get();
    engine::Ref<GameplayUI> self(this);
    const auto land = [self]() {
        GameplayUI* hud = self.Get();
        if (hud == nullptr) {
            return;
        }
        if (GameController* controller = hud->m_Controller.Get()) {
            controller->AddKey(1);
        }
        // Never under or over a result popup: the box waits for the revive or the next level.
        if (hud->CheckLuckyBox() && !hud->m_LevelEnded) {
            hud->OpenLuckyBox(nullptr);
        }
    };
    // With every slot lit, or no key picture, the key still counts: it is the player's.
    if (target == nullptr || effect == nullptr) {
        land();
        return;
    }
    Fly(*effect, keyPos, target->Position(), kKeyFlight, 0.0f, land);
}

void GameplayUI::PlayCoinEffect(engine::Vec2 from, std::int64_t amount) {
    const engine::RectTransform* icon = m_CoinIcon.Get();
    std::vector<engine::RectTransform*> coins;
    for (const auto& coin : m_CoinEffects) {
        if (coin && !coin->gameObject()->activeSelf()) {
            coins.push_back(coin.Get());
        }
    }
    // Nothing to fly (or every coin picture already flying): the counter counts up at once.
    if (amount <= 0 || icon == nullptr || coins.empty()) {
        return;
    }
    const auto count = static_cast<std::int64_t>(
        std::min<size_t>(coins.size(), static_cast<size_t>(std::min<std::int64_t>(amount, 64))));
    // The flights of earlier wins have all landed: their places are free again.
    if (std::none_of(m_CoinFlights.begin(), m_CoinFlights.end(),
                     [](const CoinFlight& flight) { return flight.share > 0; })) {
        m_CoinFlights.clear();
    }
    if (m_CoinCounter) {
        m_CoinCounter->Hold(amount);
    }
    engine::Ref<GameplayUI> self(this);
    for (std::int64_t i = 0; i < count; ++i) {
        // The last coin carries what the even shares leave over.
        const std::int64_t share = amount / count + (i == count - 1 ? amount % count : 0);
        engine::RectTransform* coin = coins[static_cast<size_t>(i)];
        CoinFlight flight{coin, share, {}};
        const size_t slot = m_CoinFlights.size();
        flight.tween = Fly(*coin, from, icon->position(), kCoinFlight,
                           kCoinStagger * static_cast<float>(i), [self, slot]() {
                               GameplayUI* hud = self.Get();
                               if (hud != nullptr && slot < hud->m_CoinFlights.size()) {
                                   hud->LandCoin(hud->m_CoinFlights[slot]);
                               }
                           });
        m_CoinFlights.push_back(flight);
    }
}

void GameplayUI::PlayBlowEffect(engine::Vec2 at, std::int64_t damage) {
    FloatingText* free = nullptr;
    for (const auto& text : m_BlowTexts) {
        FloatingText* candidate = text.Get();
        if (candidate == nullptr) {
            continue;
        }
        if (!candidate->gameObject()->activeSelf()) {
            free = candidate;
            break;
        }
        if (free == nullptr || candidate->age() > free->age()) {
            free = candidate;
        }
    }
    if (free != nullptr) {
        free->Play(at, fmt::format("-{}", Utils::ModifyBigValue(damage)));
    }
}

void GameplayUI::LandCoin(CoinFlight& flight) {
    if (engine::RectTransform* coin = flight.coin.Get()) {
        engine().tweens().Kill(coin->gameObject());
        coin->gameObject()->SetActive(false);
    }
    if (m_CoinCounter) {
        m_CoinCounter->Land(flight.share);
    }
    flight.share = 0;
}

void GameplayUI::LandFlyingCoins() {
    for (CoinFlight& flight : m_CoinFlights) {
        if (flight.share > 0) {
            LandCoin(flight);
        }
    }
    m_CoinFlights.clear();
    if (m_CoinCounter) {
        m_CoinCounter->Snap();
    }
}

engine::Tween GameplayUI::Fly(engine::RectTransform& flyer, engine::Vec2 from, engine::Vec2 to,
                              float duration, float delay, std::function<void()> land) {
    flyer.anchoredPosition = from;
    flyer.gameObject()->SetActive(true);
    engine::Ref<engine::RectTransform> flying(&flyer);
    return engine()
        .tweens()
        .To([flying]() { return flying ? flying->position() : engine::Vec2{}; },
            [flying](engine::Vec2 point) {
                if (flying) {
                    flying->SetPosition(point);
                }
            },
            to, duration)
        .SetDelay(delay)
        .SetTarget(flyer.gameObject())
        .OnComplete([flying, land = std::move(land)]() {
            if (flying) {
                flying->gameObject()->SetActive(false);
            }
            land();
        });
}

void GameplayUI::BackOnClick() {
    if (m_LevelEnded) {
        return;
    }
    PlayClickSound();
    engine::Ref<GameController> controller = m_Controller;
    ShowInterstitial(
        *this,
        [controller]() {
            if (GameController* target = controller.Get()) {
                target->QuitGame();
            }
            if (UIController::Instance != nullptr) {
                UIController::Instance->ShowMenu();
            }
        },
        0);
}

void GameplayUI::RetryOnClick() {
    if (m_LevelEnded) {
        return;
    }
    PlayClickSound();
    LogEvent("click_ingame_reload");
    GameController* controller = m_Controller.Get();
    if (controller != nullptr) {
        controller->FinishGame();
    }
    engine::Ref<GameController> ref(controller);
    ShowInterstitial(
        *this,
        [ref]() {
            if (GameController* target = ref.Get()) {
                target->RetryLevel();
            }
        },
        0);
}

void GameplayUI::X2PowerOnClick() {
    if (m_LevelEnded) {
        return;
    }
    PlayClickSound();
    LogEvent("click_ingame_x2");
    ShowRewarded(*this, [this]() {
        if (m_X2PowerBtn) {
            m_X2PowerBtn->SetInteractable(false);
        }
        GameController* controller = m_Controller.Get();
        if (PlayerController* player = controller != nullptr ? controller->Player() : nullptr) {
            player->AddPower(m_X2Power);
            // The doubled number pops under an "x2" over the player.
            if (FloatingText* pop = m_X2Pop.Get(); pop != nullptr && UIController::Instance) {
                pop->Play(UIController::Instance->WorldToScreenPoint(player->transform()->position()) +
                              kX2PopAbovePlayer,
                          GainLabel(m_X2Power));
            }
        }
    });
}

}  // namespace mightmaze
