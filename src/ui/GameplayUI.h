// The in-game HUD: level label, coins, key slots, the joystick, back / retry / double-power
// buttons, the tutorials and the popups of a level. It runs each level's opening (pet choice,
// camera move, lucky box, start tutorial), flies collected keys into their slots and won coins
// into the coin counter, which counts up as they land.
#pragma once

#include "core/Power.h"
#include "core/SkeletonData.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PartBinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/LevelScreen.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace mightmaze {

class BonusPopup;
class ChoosePetPopup;
class CoinCounter;
class DefeatPopup;
class FloatingText;
class GameController;
class KeyUI;
class LuckyBoxPopup;
class NewSkinPopup;
class Tutorial;
class VictoryPopup;

class GameplayUI : public LevelScreen {
public:
    // Finds its parts by the names the scene built them with.
    void BindParts(engine::PartBinder& parts);
    // What the double-power button gives.
    void SetX2Power(Power x2Power) { m_X2Power = x2Power; }

    // The stick that steers the player.
    engine::Ref<engine::Joystick> joystick;

    // Opens a level: hides the tutorials, refreshes, then the pet check and the opening.
    void Show() override;
    // Leaves the HUD: every popup of the level closes, with its pending show and tweens, so
    // that nothing of a finished level appears over the menu or the next level.
    void Hide() override;
    void UpdateVisual() override;

    engine::Joystick* Stick() const override { return joystick.Get(); }
    void OpenResultPopup(bool isWinned, bool isBonus) override;
    void OpenNewSkinPopup(const SkeletonData& data) override;
    // Flies the key into the first empty slot; it counts when it lands.
    void PlayKeyEffect(engine::Vec2 keyPos) override;
    // Flies the coins, already paid, to the counter: it counts them up as they land.
    void PlayCoinEffect(engine::Vec2 from, std::int64_t amount) override;
    // The damage rises from the blow, on the number that has been up longest when all are.
    void PlayBlowEffect(engine::Vec2 at, std::int64_t damage) override;
    void ShowOnStartGame() override;
    void ShowFightTutorial() override;
    // Every pending tween and delayed call is cancelled.
    void Reset() override;
    void Revived() override;
    // The level has ended and its result popup is pending or open: back, retry and double
    // power take no presses until it closes.
    bool IsLevelEnded() const { return m_LevelEnded; }

    Power X2Power() const { return m_X2Power; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // The stick and the double-power button are drawn except during a boss fight, where taps
    // strike, and once the level has ended: neither can be used then. The double power never on
    // a bonus level.
    void ShowPlayControls();
    void CheckForOpenChoosePet();
    bool CheckLuckyBox() const;
    void OpenLuckyBox(std::function<void()> callback);
    void PreStartGame();
    void StartGame();
    void StartFighting();
    void ShowStartTutorial();
    void BackOnClick();
    void RetryOnClick();
    void X2PowerOnClick();
    // Ends the wait for a result popup: the HUD's buttons take presses again.
    void ResumeButtons();
    // A key still flying counts at once, its picture put away.
    void LandFlyingKey();
    // One coin picture on its way and the coins it brings.
    struct CoinFlight {
        engine::Ref<engine::RectTransform> coin;
        std::int64_t share = 0;
        engine::Tween tween;
    };
    // `flyer` is placed at `from` (canvas units from the canvas centre), shown, and moves to
    // `to` (a canvas point) over `duration` after `delay`; then it is put away and `land` runs.
    engine::Tween Fly(engine::RectTransform& flyer, engine::Vec2 from, engine::Vec2 to,
                      float duration, float delay, std::function<void()> land);
    // The coin's picture is put away and its share counts on the counter.
    void LandCoin(CoinFlight& flight);
    // Coins still flying land at once, their pictures put away, the counter on the balance.
    void LandFlyingCoins();

    engine::Ref<engine::Button> m_BackBtn;
    engine::Ref<engine::Button> m_RetryBtn;
    engine::Ref<engine::Button> m_X2PowerBtn;
    engine::Ref<engine::Text> m_LevelTxt;
    engine::Ref<CoinCounter> m_CoinCounter;
    engine::Ref<Tutorial> m_StartTutorial;
    engine::Ref<Tutorial> m_FightTutorial;
    // The start tutorial's caption naming the level's goal: one for normal levels, one for bonus
    // levels (beating enemies, claiming every room).
    engine::Ref<engine::GameObject> m_GoalObj;
    engine::Ref<engine::GameObject> m_BonusGoalObj;
    engine::Ref<ChoosePetPopup> m_ChoosePetPopup;
    engine::Ref<LuckyBoxPopup> m_LuckyBoxPopup;
    engine::Ref<NewSkinPopup> m_NewSkinPopup;
    engine::Ref<VictoryPopup> m_VictoryPopup;
    engine::Ref<DefeatPopup> m_DefeatPopup;
    engine::Ref<BonusPopup> m_BonusPopup;
    std::vector<engine::Ref<KeyUI>> m_Keys;
    engine::Ref<engine::RectTransform> m_KeyEffect;
    // The coins that fly to the counter, drawn over the popups (a result's reward flies from its
    // popup); the counter's icon is where they land.
    std::vector<engine::Ref<engine::RectTransform>> m_CoinEffects;
    // The flights of the coins in the air, in the order they left; the next win after all have
    // landed starts the list again.
    std::vector<CoinFlight> m_CoinFlights;
    engine::Ref<engine::RectTransform> m_CoinIcon;
    // The "x2" that pops over the player when its power is doubled, and the numbers that rise
    // from the blows of a boss fight (a few, as blows may come faster than one fades).
    engine::Ref<FloatingText> m_X2Pop;
    std::vector<engine::Ref<FloatingText>> m_BlowTexts;

    Power m_X2Power{PowerType::Mul, 2};
    engine::Ref<GameController> m_Controller;
    int m_CoinChangedId = 0;
    int m_KeyChangedId = 0;
    bool m_LevelEnded = false;
    bool m_X2WasPressable = false;
};

}  // namespace mightmaze
