/*
 * Runs a level from loading to its end and ties together the saved record, the scene and the
 * views. LoadLevel builds maze and player, PreStartGame plays the opening camera shot, StartGame
 * begins play and EndLevel saves the outcome; RetryLevel and Revive go on in the same maze,
 * NextLevel and QuitGame tear it down. Level, coins, keys and flags live in DataManager, and
 * setting one saves the record. The views' Instance pointers may be null and are tested before
 * use.
 */
#include "core/GameController.h"

#include "ads/AdsManager.h"
#include "characters/PetData.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/EnumNames.h"
#include "core/Saturating.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "maze/IRoomSlot.h"
#include "maze/Maze.h"
#include "maze/MazeData.h"
#include "maze/Room.h"
#include "presentation/AudioController.h"
#include "presentation/BackgroundController.h"
#include "presentation/CameraController.h"
#include "ui/UIController.h"

#include <algorithm>
#include <array>
#include <utility>

namespace mightmaze {

namespace {

constexpr int kTargetFrameRate = 60;
// Sets two rhythms: the background theme changes after this many levels, and winning a level
// divisible by it earns a bonus level.
constexpr int kLevelsPerStage = 5;
// The first level that is played without the tutorial flag.
constexpr int kFirstLevelAfterTutorial = 3;
// The interstitial capping kind of an enemy kill.
constexpr int kKillCappingType = 2;
constexpr float kDamageEffectHeight = 3.0f;

constexpr std::array<std::string_view, 5> kGameStateNames{"None", "Playing", "Fighting", "Pause",
                                                          "Finish"};
static_assert(NamesMatchEnum<GameState>(kGameStateNames),
              "the names of GameState must follow its enumerators");

}  // namespace

std::string_view ToString(GameState state) {
    return EnumName(kGameStateNames, state);
}

GameController* GameController::Instance = nullptr;

// The last controller to wake is the registered one. Instance must be set before the fit, which
// reads the catalogue through it; an empty catalogue changes nothing, and SetSkeletonDataContainer
// fits again.
void GameController::Awake() {
    if (Instance != nullptr && Instance != this) {
        spdlog::warn("GameController: a second controller replaces the registered one");
    }
    Instance = this;
    DataManager::FitLoadedRecordToCatalogue();
}

void GameController::Start() {
    engine().time().SetTargetFrameRate(kTargetFrameRate);
}

void GameController::OnDestroy() {
    // Only the registered controller unregisters, so that destroying a replaced one leaves the
    // live one reachable.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GameController::OnApplicationQuit() {
    SkipPendingBonus();
}

void GameController::SetSkeletonDataContainer(SkeletonContainer container) {
    m_SkeletonDataContainer = std::move(container);
    if (Instance == this) {
        DataManager::FitLoadedRecordToCatalogue();
    }
}

void GameController::SetPlayerTemplate(engine::TemplateRef playerTemplate) {
    m_PlayerTemplate = std::move(playerTemplate);
}

void GameController::SetDamageEffects(std::vector<engine::TemplateRef> damageEffects) {
    m_DamageEffects = std::move(damageEffects);
}

PlayerController* GameController::Player() const {
    return m_Player.Get();
}

Maze* GameController::CurrentMaze() const {
    return m_CurrentMaze.Get();
}

std::int32_t GameController::CurrentLevel() const {
    return DataManager::PlayerData().level;
}

// Saves the level to play next, going back to 1 past the last one. The last is the smaller of the
// level count and maxLevel, or maxLevel alone while no count is set: with 40 levels and a maxLevel
// of 50, 40 is kept and 41 becomes 1.
void GameController::SetCurrentLevel(std::int32_t level) {
    const std::int32_t maxLevel = DataManager::PlayerData().maxLevel;
    const std::int32_t last = m_LevelCount > 0 ? std::min(m_LevelCount, maxLevel) : maxLevel;
    DataManager::SaveLevel(level > last ? 1 : level);
}

std::int64_t GameController::CurrentCoin() const {
    return DataManager::PlayerData().coin;
}

void GameController::SetCurrentCoin(std::int64_t coin) {
    DataManager::SaveCoin(coin);
}

std::int32_t GameController::CurrentKey() const {
    return DataManager::PlayerData().key;
}

void GameController::SetCurrentKey(std::int32_t key) {
    DataManager::SaveKey(key);
}

bool GameController::IsLevelBonus() const {
    return DataManager::PlayerData().isBonus;
}

void GameController::SetLevelBonus(bool isBonus) {
    DataManager::SaveBonus(isBonus);
}

bool GameController::IsTutorial() const {
    return DataManager::PlayerData().isTutorial;
}

void GameController::SetTutorial(bool isTutorial) {
    DataManager::SaveTutorial(isTutorial);
}

// The maze comes first because the player is placed at its start point. Without a usable maze the
// load stops; without a usable player it goes on and Player() stays null. The game state is left
// for StartGame to set.
void GameController::LoadLevel(const MazeData& levelData, std::int32_t endlessLevel) {
    // A level still standing would stay in the scene under the new one.
    if (m_CurrentMaze || m_Player) {
        spdlog::warn("LoadLevel: the previous level was not left; it is torn down first");
        ResetGame();
    }
    // Set after the teardown above, which clears it. Above 0 it makes EndLevel save the win as
    // endless; a negative number counts as 0.
    m_EndlessLevel = std::max(0, endlessLevel);
    m_TotalRewardCoin = 0;
    if (BackgroundController::Instance != nullptr) {
        // Integer division groups the levels in fives: 1 to 5 give theme 0, 6 to 10 give theme 1.
        BackgroundController::Instance->UpdateTheme((levelData.level - 1) / kLevelsPerStage);
    }

    engine::GameObject* mazeObject = engine().Instantiate(levelData.mazeTemplate);
    Maze* maze = mazeObject != nullptr ? mazeObject->GetComponent<Maze>() : nullptr;
    if (maze == nullptr) {
        spdlog::error("LoadLevel: level {} has no maze template with a Maze", levelData.level);
        if (mazeObject != nullptr) {
            engine().Destroy(mazeObject);
        }
        return;
    }
    m_CurrentMaze = maze;
    maze->Init(levelData);
    // The camera frames this maze whole while it is played.
    if (CameraController::Instance != nullptr) {
        CameraController::Instance->SetPlayArea(maze->PlayArea());
    }

    engine::GameObject* playerObject = engine().Instantiate(m_PlayerTemplate, maze->StartPoint());
    PlayerController* player =
        playerObject != nullptr ? playerObject->GetComponent<PlayerController>() : nullptr;
    if (player == nullptr) {
        spdlog::error("LoadLevel: the player template has no PlayerController");
        if (playerObject != nullptr) {
            engine().Destroy(playerObject);
        }
    } else {
        m_Player = player;
        player->Init();
    }

    // Testing the flag first saves the record once, at the first load of level 3 or above, and not
    // at every later load.
    if (IsTutorial() && levelData.level >= kFirstLevelAfterTutorial) {
        SetTutorial(false);
    }
    if (UIController::Instance != nullptr) {
        UIController::Instance->ShowGameplay(false);
    }
}

// Plays the Start shot; its callback switches to the Follow shot and only then shows the player's
// power and the start UI.
void GameController::PreStartGame() {
    PlayerController* player = Player();
    CameraController* camera = CameraController::Instance;
    if (player == nullptr || camera == nullptr) {
        spdlog::error("PreStartGame: there is no player or no camera");
        return;
    }
    // The shot may outlast the controller or the level, so the callback holds a Ref and looks the
    // player up again instead of keeping the raw pointer.
    engine::Ref<GameController> self(this);
    camera->PlayCamera(CameraState::Start, player->gameObject(), [self]() {
        GameController* controller = self.Get();
        PlayerController* startedPlayer = controller != nullptr ? controller->Player() : nullptr;
        if (startedPlayer == nullptr) {
            return;
        }
        if (CameraController::Instance != nullptr) {
            CameraController::Instance->PlayCamera(CameraState::Follow, startedPlayer->gameObject(),
                                                   nullptr);
        }
        startedPlayer->DisplayPower(true);
        if (Maze* maze = controller->CurrentMaze()) {
            maze->HandleZone(true);
        }
        if (UIController::Instance != nullptr) {
            UIController::Instance->ShowOnStartGame();
        }
    });
}

void GameController::StartGame() {
    m_CurrentState = GameState::Playing;
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayMusic("bgm_ingame", 1.0f);
    }
}

void GameController::StartFighting() {
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayMusic("bgm_ingame_boss", 1.0f);
    }
    m_CurrentState = GameState::Fighting;
}

// A lost try also ends here: the music is paused, not stopped, so that ResumeGame can take it up
// after Revive.
void GameController::PauseGame() {
    m_CurrentState = GameState::Pause;
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PauseMusic();
    }
}

void GameController::ResumeGame() {
    m_CurrentState = GameState::Playing;
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->ResumeMusic();
    }
}

void GameController::FinishGame() {
    m_CurrentState = GameState::Finish;
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->StopMusic();
    }
}

void GameController::QuitGame() {
    FinishGame();
    ResetGame();
    SkipPendingBonus();
}

// While a bonus is pending its level is won but the saved number has not moved: after level 10 the
// record holds 10 and the flag. This clears the flag and moves on to 11. A second call finds no
// flag and returns, so QuitGame followed by OnApplicationQuit moves on once.
void GameController::SkipPendingBonus() {
    if (!IsLevelBonus()) {
        return;
    }
    SetLevelBonus(false);
    SetCurrentLevel(CurrentLevel() + 1);
}

// Takes the level out of the scene; the saved progress, the reward coins and the game state stay
// as they are.
void GameController::ResetGame() {
    if (CameraController::Instance != nullptr) {
        CameraController::Instance->Reset();
        CameraController::Instance->SetPlayArea(std::nullopt);
    }
    if (Maze* maze = CurrentMaze()) {
        engine().Destroy(maze->gameObject());
    }
    if (PlayerController* player = Player()) {
        engine().Destroy(player->gameObject());
    }
    // Destroy waits for the end of the frame; the level counts as gone at once.
    m_CurrentMaze.Reset();
    m_Player.Reset();
    m_EndlessLevel = 0;
}

// Reuses the standing maze and player. m_EndlessLevel is kept, so a retried endless level still
// counts as endless when won.
void GameController::RetryLevel() {
    // A chest taken in an earlier try is back in the maze: its coins must not count twice.
    m_TotalRewardCoin = 0;
    if (PlayerController* player = Player()) {
        player->Reset();
    }
    if (Maze* maze = CurrentMaze()) {
        maze->Reset();
    }
    if (CameraController::Instance != nullptr) {
        CameraController::Instance->Reset();
    }
    if (UIController::Instance != nullptr) {
        UIController::Instance->ShowGameplay(true);
    }
}

// Continues the current try: unlike RetryLevel it calls ResetRoom instead of resetting the whole
// maze, and it keeps the reward coins. With a camera, play resumes only when the Follow callback
// runs.
void GameController::Revive() {
    Maze* maze = CurrentMaze();
    PlayerController* player = Player();
    if (maze == nullptr || player == nullptr) {
        spdlog::error("Revive: there is no level to revive in");
        return;
    }
    maze->ResetRoom();
    player->Revive(maze->RevivePoint());
    if (UIController::Instance != nullptr) {
        UIController::Instance->ShowRevived();
    }
    if (CameraController::Instance != nullptr) {
        engine::Ref<GameController> self(this);
        CameraController::Instance->PlayCamera(CameraState::Follow, player->gameObject(), [self]() {
            if (GameController* controller = self.Get()) {
                controller->ResumeGame();
            }
        });
    } else {
        ResumeGame();
    }
}

// Takes the end of a bonus level first, whatever isWinned says, then a loss, then a win.
// ShowGameOver is called before the saved level changes, so during that call the record still
// holds the finished level.
void GameController::EndLevel(bool isWinned, bool isBonus) {
    UIController* ui = UIController::Instance;
    if (isBonus) {
        FinishGame();
        if (ui != nullptr) {
            ui->ShowGameOver(true, true);
        }
        SetLevelBonus(false);
        SetCurrentLevel(CurrentLevel() + 1);
        return;
    }
    if (!isWinned) {
        PauseGame();
        if (ui != nullptr) {
            ui->ShowGameOver(false, false);
        }
        return;
    }
    FinishGame();
    if (ui != nullptr) {
        ui->ShowGameOver(true, false);
    }
    if (m_EndlessLevel > 0) {
        LogEvent(fmt::format("endless_{}_finish", m_EndlessLevel));
        DataManager::SaveEndlessWon(m_EndlessLevel);
        return;
    }
    const std::int32_t level = CurrentLevel();
    LogEvent(fmt::format("level_{}_finish", level));
    // Winning the last level of the cycle opens endless play.
    if (level >= DataManager::PlayerData().maxLevel) {
        DataManager::UnlockEndless();
    }
    // Level 4 moves on to 5. Winning 5 sets the bonus flag and leaves the number at 5; the end of
    // the bonus level, or SkipPendingBonus, then saves 6.
    if (level % kLevelsPerStage != 0) {
        SetCurrentLevel(level + 1);
    } else {
        SetLevelBonus(true);
    }
}

void GameController::NextLevel() {
    ResetGame();
    if (UIController::Instance != nullptr) {
        UIController::Instance->ShowRatingPanel();
    }
}

// A bonus level must pass IsCleared, a normal one only IsEnemyCleared. Without a maze the answer
// is false.
bool GameController::CheckResult() const {
    const Maze* maze = CurrentMaze();
    if (maze == nullptr) {
        return false;
    }
    return IsLevelBonus() ? maze->IsCleared() : maze->IsEnemyCleared();
}

// Puts a randomly chosen effect 3 units above the position, at z 0: (2, 1, 5) becomes (2, 4, 0).
// Without effects it returns before picking from an empty list.
void GameController::SpawnDamageEffect(engine::Vec3 position) {
    if (m_DamageEffects.empty()) {
        return;
    }
    const int count = static_cast<int>(m_DamageEffects.size());
    const int index = engine().random().Range(0, count);
    engine().pool().Spawn(m_DamageEffects[static_cast<size_t>(index)],
                          engine::Vec3{position.x, position.y + kDamageEffectHeight, 0.0f});
}

// Raises onEnemyKilled once the ad step ends with any outcome but Cancelled, so a caller must not
// count on the event having fired when this returns.
void GameController::KillEnemy(Power power) {
    if (AdsManager::Instance == nullptr) {
        // Without an ad manager there is no ad step to wait for.
        onEnemyKilled.Invoke(power);
        return;
    }
    // Held by the controller too, so the kill is never raised once it has gone, however late
    // the ad's navigation ends.
    AdsManager::Instance->RequestInterstitial("", false, kKillCappingType)
        .Then(
            [this, power](engine::StepOutcome outcome) {
                if (outcome != engine::StepOutcome::Cancelled) {
                    onEnemyKilled.Invoke(power);
                }
            },
            this);
}

// The sum stops at the type's limit instead of overflowing, and it is saved before the event, so
// listeners read the new total.
void GameController::AddKey(std::int32_t key) {
    SetCurrentKey(SaturatingAdd(CurrentKey(), key));
    onKeyChanged.Invoke();
}

void GameController::AddCoin(std::int64_t coin) {
    SetCurrentCoin(SaturatingAdd(CurrentCoin(), coin));
    onCoinChanged.Invoke();
}

// Counts this level's coins in memory only; the saved total is untouched, and LoadLevel and
// RetryLevel start the count again at 0.
void GameController::AddRewardCoin(std::int32_t coin) {
    m_TotalRewardCoin += coin;
}

void GameController::AddPower(Power power) {
    if (PlayerController* player = Player()) {
        player->AddPower(power);
    }
}

void GameController::ClaimPet(const PetData& petData) {
    if (PlayerController* player = Player()) {
        player->SpawnPet(petData);
    }
}

// Adds a skin as a purchase at its own price or as a gift at price 0. SavePurchase returns false,
// having changed nothing, when the skin is already owned. For a new skin the events follow the
// save, so listeners find coins, ownership and selection in their final state.
void GameController::UnlockSkin(const SkeletonData& skinData, bool isPurchase, bool isSelected) {
    // The entry may live in the catalogue or in a caller's copy; keep it through the events.
    const SkeletonData skin = skinData;
    // One save of the final state, so that a crash never leaves a skin owned but unpaid.
    if (!DataManager::SavePurchase(skin.skin, skin.type, isPurchase ? skin.price : 0,
                                   isSelected)) {
        // Paying for a skin already owned would take the coins and give nothing; a gift of one
        // is still shown (and selected) as before.
        if (isPurchase) {
            return;
        }
        onUnlockNewSkin.Invoke();
        if (isSelected) {
            ChangeSkin(skin);
        }
        return;
    }
    if (isPurchase) {
        onCoinChanged.Invoke();
    }
    onUnlockNewSkin.Invoke();
    // SavePurchase has already selected the skin, so only the event is due; ChangeSkin would save
    // the record a second time.
    if (isSelected) {
        onSkinChanged.Invoke();
    }
}

// Buys and selects a skin at the caller's price, not the entry's. The coins must cover it, because
// SavePurchase subtracts without comparing. The unlock event is left to ShowUnlockedSkin, so the
// skin can be shown later than it is paid for.
bool GameController::PayForSkin(const SkeletonData& skinData, std::int64_t price) {
    if (!DataManager::SavePurchase(skinData.skin, skinData.type, price, true)) {
        return false;
    }
    onCoinChanged.Invoke();
    return true;
}

void GameController::ShowUnlockedSkin() {
    onUnlockNewSkin.Invoke();
}

// For a skin that is not owned, DataManager logs an error and keeps the old selection. The event
// is raised either way, so listeners must read the selection from the record.
void GameController::ChangeSkin(const SkeletonData& skinData) {
    DataManager::SavePlayerSkinSelected(skinData.skin, skinData.type);
    onSkinChanged.Invoke();
}

const std::vector<SkeletonData>& GameController::GetAllSkeletonData() const {
    return m_SkeletonDataContainer.skeletonDatas;
}

// Name and type must both match. The pointer leads into the catalogue itself and must not be kept
// once SetSkeletonDataContainer replaces the entries. A miss gives null without a log line; the
// callers log it.
const SkeletonData* GameController::Find(std::string_view skinName, SkinType type) const {
    const auto& entries = m_SkeletonDataContainer.skeletonDatas;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const SkeletonData& e) {
        return e.skin == skinName && e.type == type;
    });
    return it == entries.end() ? nullptr : &*it;
}

const SkeletonData* GameController::GetSkeletonData(std::string_view skinName,
                                                    SkinType type) const {
    const SkeletonData* entry = Find(skinName, type);
    if (entry == nullptr) {
        spdlog::error("Skin not found!");
    }
    return entry;
}

// Gives null while the catalogue lacks the selected skin, for example before the catalogue is set.
const SkeletonData* GameController::GetCurrentSkeletonData() const {
    const SkinData& current = DataManager::PlayerData().currentSkin;
    const SkeletonData* entry = Find(current.skinName, current.type);
    if (entry == nullptr) {
        spdlog::error("Something went wrong!");
    }
    return entry;
}

std::int32_t GameController::GetCurrentPlayerPower() const {
    const PlayerController* player = Player();
    return player != nullptr ? player->CurrentPower() : 0;
}

// The name is logged in every case; the analytics receiver is optional.
void GameController::LogEvent(const std::string& name) {
    spdlog::info("analytics: {}", name);
    if (m_Analytics != nullptr) {
        m_Analytics->LogEvent(name);
    }
}

}  // namespace mightmaze
