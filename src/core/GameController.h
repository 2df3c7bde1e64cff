// The hub of play (GameController::Instance): builds a level from its data, decides its outcome
// and the progression after it, and is the one place where coins, keys and skins change.
#pragma once

#include "core/Event.h"
#include "core/Power.h"
#include "core/SkeletonData.h"
#include "core/SkinData.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Templates.h"
#include "platform/IAnalyticsLogger.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mightmaze {

class Maze;
class PlayerController;
struct MazeData;
struct PetData;

enum class GameState : std::int32_t { None = 0, Playing = 1, Fighting = 2, Pause = 3, Finish = 4 };

std::string_view ToString(GameState state);

class GameController : public engine::Component {
public:
    // The scene's one controller while it lives; null before its Awake and after its OnDestroy.
    static GameController* Instance;

    // Configured content: the app sets these when it assembles the scene.
    void SetSkeletonDataContainer(SkeletonContainer container);
    void SetPlayerTemplate(engine::TemplateRef playerTemplate);
    // Death effects, one picked at random per use.
    void SetDamageEffects(std::vector<engine::TemplateRef> damageEffects);
    // Where analytics events go; without one they are only logged. The logger must outlive the
    // controller.
    void SetAnalyticsLogger(platform::IAnalyticsLogger* logger) { m_Analytics = logger; }

    // The levels of the cycle when they are fewer than the saved `maxLevel` (a folder of levels
    // played in place of the shipped ones): the level after the last one is level 1 again.
    // 0, the default: the saved `maxLevel`.
    void SetLevelCount(std::int32_t count) { m_LevelCount = count; }

    GameState CurrentState() const { return m_CurrentState; }
    PlayerController* Player() const;
    Maze* CurrentMaze() const;
    // Chest coins of the current try of a bonus level, paid by the bonus popup; 0 when a level
    // loads or is retried.
    std::int32_t TotalRewardCoin() const { return m_TotalRewardCoin; }

    // Over the saved progress. A level above the last one is saved as 1.
    std::int32_t CurrentLevel() const;
    void SetCurrentLevel(std::int32_t level);
    std::int64_t CurrentCoin() const;
    void SetCurrentCoin(std::int64_t coin);
    std::int32_t CurrentKey() const;
    void SetCurrentKey(std::int32_t key);
    bool IsLevelBonus() const;
    void SetLevelBonus(bool isBonus);
    bool IsTutorial() const;
    void SetTutorial(bool isTutorial);

    // Builds and shows a level: theme, maze, player at the start point, the HUD. An
    // `endlessLevel` above 0 plays the level as that endless level: its win moves endless play
    // on instead of the cycle of levels.
    void LoadLevel(const MazeData& levelData, std::int32_t endlessLevel = 0);
    // The endless level being played; 0 in a level of the cycle or outside a level.
    std::int32_t EndlessLevel() const { return m_EndlessLevel; }
    // The opening camera move; then the powers around the entry show and the start sequence
    // opens, whose end starts play.
    void PreStartGame();
    void StartGame();
    void StartFighting();
    void PauseGame();
    void ResumeGame();
    void FinishGame();
    // Leaves the level; a bonus level left this way is skipped.
    void QuitGame();
    // The same level again from its start.
    void RetryLevel();
    // Back into play where the player fell, in the room it came from.
    void Revive();
    // Opens the result popup, then saves what the outcome changes.
    void EndLevel(bool isWinned, bool isBonus);
    // Tears the level down after its result popup.
    void NextLevel();
    // A bonus level: every slot claimed; otherwise: no enemy left.
    bool CheckResult() const;
    void SpawnDamageEffect(engine::Vec3 position);
    // A defeated enemy: after the interstitial step, onEnemyKilled(power).
    void KillEnemy(Power power);

    // `key` and `coin` are added to the saved totals (negative amounts spend).
    void AddKey(std::int32_t key);
    void AddCoin(std::int64_t coin);
    void AddRewardCoin(std::int32_t coin);
    void AddPower(Power power);
    void ClaimPet(const PetData& petData);
    // Pays the skin's price (with `isPurchase`), owns and, with `isSelected`, selects it in one
    // save, then raises onCoinChanged (when paid), onUnlockNewSkin and onSkinChanged.
    void UnlockSkin(const SkeletonData& skinData, bool isPurchase, bool isSelected);
    // The shop's random unlock, decided before its roulette runs: pays `price`, owns and selects
    // the skin in one save and raises onCoinChanged; false when the skin is owned already.
    bool PayForSkin(const SkeletonData& skinData, std::int64_t price);
    // Raises onUnlockNewSkin for a skin that PayForSkin saved, once the roulette shows it.
    void ShowUnlockedSkin();
    void ChangeSkin(const SkeletonData& skinData);

    // The catalogue in catalogue order.
    const std::vector<SkeletonData>& GetAllSkeletonData() const;
    // The entry with that skin name and type; nullptr and "Skin not found!" when there is none.
    // Entries stay valid while the controller lives and its catalogue is not replaced.
    const SkeletonData* GetSkeletonData(std::string_view skinName, SkinType type) const;
    // The entry of the selected skin; nullptr and "Something went wrong!" when there is none.
    const SkeletonData* GetCurrentSkeletonData() const;
    // The player's power value; 0 without a player.
    std::int32_t GetCurrentPlayerPower() const;

    Event<Power> onEnemyKilled;
    Event<> onUnlockNewSkin;
    Event<> onSkinChanged;
    Event<> onCoinChanged;
    Event<> onKeyChanged;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    const SkeletonData* Find(std::string_view skinName, SkinType type) const;
    void ResetGame();
    // A bonus level that is left without being cleared is skipped.
    void SkipPendingBonus();
    void LogEvent(const std::string& name);

    engine::TemplateRef m_PlayerTemplate;
    SkeletonContainer m_SkeletonDataContainer;
    GameState m_CurrentState = GameState::None;
    std::vector<engine::TemplateRef> m_DamageEffects;
    engine::Ref<PlayerController> m_Player;
    engine::Ref<Maze> m_CurrentMaze;
    std::int32_t m_TotalRewardCoin = 0;
    std::int32_t m_LevelCount = 0;
    std::int32_t m_EndlessLevel = 0;
    platform::IAnalyticsLogger* m_Analytics = nullptr;
};

}  // namespace mightmaze
