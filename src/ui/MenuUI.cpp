/*
 * Runs the main menu: showing it lays out either the block of levels around the saved one or the
 * bonus layout, and its buttons lead to the shop, the settings or a level. The three ways to play
 * first prepare their MazeData, by loading or by generating it, and go on only if that worked;
 * they then meet in StartLevel, which passes the level to the controller after an interstitial.
 * Coin and skin changes refresh the counter and the character alone, while the layout is worked
 * out anew in Show.
 */
#include "ui/MenuUI.h"

#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "maze/EndlessLevels.h"
#include "maze/LevelLoader.h"
#include "presentation/AudioController.h"
#include "ui/BuySkinPopup.h"
#include "ui/CoinCounter.h"

#include <fmt/format.h>

namespace mightmaze {

namespace {

constexpr std::int32_t kBlockSize = 5;

}  // namespace

void MenuUI::BindParts(engine::PartBinder& parts) {
    parts.Bind(m_CoinCounter, "m_CoinText");
    // Entry i of each of these lists belongs to the same position in the row, which is how
    // SetDisplay pairs them. Its loop runs over m_ProgressImages and checks the index against the
    // other lists, so those may be shorter.
    parts.BindEach(m_ProgressTexts, "m_ProgressObj", "Text");
    parts.BindEach(m_ProgressImages, "m_ProgressObj", "Mark");
    parts.BindEach(m_LockImages, "m_ProgressObj", "Lock");
    parts.BindEach(m_CurrentImages, "m_ProgressObj", "Current");
    parts.BindEach(m_LaterImages, "m_ProgressObj", "Later");
    parts.Bind(m_BattleLevelText, "m_BattleLevelTxt");
    parts.Bind(m_SkinBtn, "m_SkinBtn");
    parts.Bind(m_BattleBtn, "m_BattleBtn");
    parts.Bind(m_PlayBtn, "m_PlayBtn");
    parts.Bind(m_SettingBtn, "m_SettingBtn");
    parts.Bind(m_EndlessBtn, "m_EndlessBtn");
    parts.Bind(m_EndlessLevelText, "m_EndlessLevelTxt");
    parts.Bind(m_SettingPanel, "SettingPanel");
    parts.Bind(m_SkinPopup, "BuySkinPopup");
    parts.Bind(m_ProgressObj, "m_ProgressObj");
    parts.Bind(m_BonusTextObj, "m_BonusTextObj");
    parts.Bind(m_BattleObj, "m_BattleObj");
    parts.Bind(m_PlayObj, "m_PlayObj");
}

void MenuUI::SetResources(engine::Resources resources) {
    m_Resources.emplace(std::move(resources));
}

void MenuUI::Awake() {
    m_Controller = GameController::Instance;
    // Wired at creation rather than on the first frame: a click in the frame the menu first
    // appears must already reach its handler.
    if (m_SkinBtn) {
        m_SkinBtn->AddListener([this]() { SkinOnClick(); });
    }
    if (m_BattleBtn) {
        m_BattleBtn->AddListener([this]() { BattleOnClick(); });
    }
    if (m_PlayBtn) {
        m_PlayBtn->AddListener([this]() { PlayOnClick(); });
    }
    if (m_SettingBtn) {
        m_SettingBtn->AddListener([this]() { SettingOnClick(); });
    }
    if (m_EndlessBtn) {
        m_EndlessBtn->AddListener([this]() { EndlessOnClick(); });
    }
    // The handlers capture this, so their ids are kept for OnDestroy to unregister them before the
    // menu is gone.
    if (GameController* controller = m_Controller.Get()) {
        m_SkinChangedId = controller->onSkinChanged.Add([this]() { UpdateVisual(); });
        m_CoinChangedId = controller->onCoinChanged.Add([this]() { UpdateVisual(); });
    }
}

void MenuUI::OnDestroy() {
    if (GameController* controller = m_Controller.Get()) {
        controller->onSkinChanged.Remove(m_SkinChangedId);
        controller->onCoinChanged.Remove(m_CoinChangedId);
    }
}

void MenuUI::Show() {
    BaseUI::Show();
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayMusic("bgm_lobby", 1.0f);
    }
    SetDisplay();
    UpdateVisual();
}

void MenuUI::Hide() {
    // ToggleActive flips the panel, so it is called only when the panel is open; otherwise leaving
    // the menu would open it.
    if (SettingPanel* panel = m_SettingPanel.Get(); panel != nullptr && panel->IsShowing()) {
        panel->ToggleActive();
    }
    BaseUI::Hide();
}

void MenuUI::UpdateVisual() {
    if (m_CoinCounter) {
        m_CoinCounter->Refresh();
    }
    if (GameController* controller = m_Controller.Get()) {
        if (const SkeletonData* skin = controller->GetCurrentSkeletonData()) {
            LoadSkinUI(*skin, CharacterState::Idle);
        }
    }
}

void MenuUI::SetDisplay() {
    const PlayerData& saved = DataManager::PlayerData();
    // Endless play waits while a bonus level is pending: that level is played (or skipped) first.
    const EndlessData& endless = DataManager::EndlessData();
    if (m_EndlessBtn) {
        m_EndlessBtn->gameObject()->SetActive(endless.unlocked && !saved.isBonus);
    }
    if (m_EndlessLevelText) {
        m_EndlessLevelText->text = fmt::format("Level {}", endless.level);
    }
    // The bonus layout hides the whole row, so its contents are left as they were.
    if (saved.isBonus) {
        EnableBonus(true);
        return;
    }
    EnableBonus(false);
    const std::int32_t level = saved.level;
    // First level of the block of five: for level 8, 8 - 7 % 5 = 6, so the row reads 6 to 10.
    // Taking 1 off before the remainder keeps level 10 in that block too (10 - 9 % 5 = 6).
    const std::int32_t first = level - (level - 1) % kBlockSize;
    const std::int32_t place = level % kBlockSize;
    if (m_BattleLevelText) {
        m_BattleLevelText->text = fmt::format("Level {}", level);
    }
    for (size_t i = 0; i < m_ProgressImages.size(); ++i) {
        const auto shown = static_cast<std::int32_t>(first + static_cast<std::int32_t>(i));
        if (i < m_ProgressTexts.size() && m_ProgressTexts[i]) {
            m_ProgressTexts[i]->text = fmt::format("{}", shown);
        }
        // With level 8 and maxLevel 9, the position of level 10 gets the large lock, 9 the small
        // one and 8 the highlight.
        if (i < m_LockImages.size() && m_LockImages[i]) {
            m_LockImages[i]->gameObject()->SetActive(shown > saved.maxLevel);
        }
        // The level to play next stands out; those after it, not reached yet, carry a small lock
        // (the large lock already covers the levels that do not exist).
        if (i < m_CurrentImages.size() && m_CurrentImages[i]) {
            m_CurrentImages[i]->gameObject()->SetActive(shown == level);
        }
        if (i < m_LaterImages.size() && m_LaterImages[i]) {
            m_LaterImages[i]->gameObject()->SetActive(shown > level && shown <= saved.maxLevel);
        }
        if (m_ProgressImages[i]) {
            // Level 8 has place 3, so indices 0 and 1 (levels 6 and 7) are marked. A place of 0 is
            // the block's last level and needs its own case, since place - 1 would be negative and
            // mark nothing; there the whole row is marked.
            const bool marked =
                place == 0 || (place != 1 && static_cast<std::int32_t>(i) < place - 1);
            m_ProgressImages[i]->gameObject()->SetActive(marked);
        }
    }
}

void MenuUI::EnableBonus(bool enabled) {
    SetActive(m_ProgressObj, !enabled);
    SetActive(m_BattleObj, !enabled);
    SetActive(m_BonusTextObj, enabled);
    SetActive(m_PlayObj, enabled);
}

void MenuUI::SkinOnClick() {
    PlayClickSound();
    LogEvent("click_home_button_skin");
    // The callback holds its own Ref instead of this and looks the popup up when it runs, so it
    // does not need the menu to be alive by then.
    engine::Ref<BuySkinPopup> shop = m_SkinPopup;
    ShowInterstitial(
        *this,
        [shop]() {
            if (BuySkinPopup* popup = shop.Get()) {
                popup->Show(0.0f);
            }
        },
        0);
}

void MenuUI::BattleOnClick() {
    PlayClickSound();
    const std::int32_t level = DataManager::PlayerData().level;
    // Loaded ahead of the start event and the interstitial, so a level that cannot be loaded
    // triggers neither; LoadLevelData has already logged the reason.
    auto data = LoadLevelData(LevelAssetPath(level, false));
    if (!data) {
        return;
    }
    LogEvent(fmt::format("level_{}_start", level));
    StartLevel(std::move(*data));
}

void MenuUI::PlayOnClick() {
    PlayClickSound();
    if (auto data = LoadLevelData(LevelAssetPath(DataManager::PlayerData().level, true))) {
        StartLevel(std::move(*data));
    }
}

void MenuUI::EndlessOnClick() {
    PlayClickSound();
    const std::int32_t number = DataManager::EndlessData().level;
    // Finding the palette and making the level can both fail; each failure is logged and leaves
    // the menu up with no start event sent.
    auto palette = maze::FindPalette(engine().templates());
    if (!palette) {
        spdlog::error("MenuUI: endless level {} cannot be made: {}", number, palette.error());
        return;
    }
    auto made = maze::MakeEndlessLevel(number, *palette);
    if (!made) {
        spdlog::error("MenuUI: endless level {} cannot be made: {}", number, made.error());
        return;
    }
    // Logged before the hand-over below, which moves made->data out.
    spdlog::info("Endless level {}: {} rated {} (after {} tries)", number,
                 made->data.mazeTemplate.name(), made->rating.rating, made->attempts);
    LogEvent(fmt::format("endless_{}_start", number));
    StartLevel(std::move(made->data), number);
}

void MenuUI::SettingOnClick() {
    PlayClickSound();
    if (SettingPanel* panel = m_SettingPanel.Get()) {
        panel->ToggleActive();
    }
}

std::optional<MazeData> MenuUI::LoadLevelData(const std::string& path) const {
    if (!m_Resources) {
        spdlog::error("MenuUI: no content is configured; the level \"{}\" cannot start", path);
        return std::nullopt;
    }
    auto data = LoadMazeData(*m_Resources, engine().templates(), path);
    if (!data) {
        spdlog::error("MenuUI: the level \"{}\" cannot be played: {}", path, data.error());
        return std::nullopt;
    }
    return std::move(data.value());
}

void MenuUI::StartLevel(MazeData level, std::int32_t endlessLevel) {
    // The callback owns the level and a Ref to the controller, because it may run after this
    // method has returned and its parameters are gone. If the controller no longer exists by then,
    // nothing is loaded.
    engine::Ref<GameController> controller = m_Controller;
    ShowInterstitial(
        *this,
        [controller, level = std::move(level), endlessLevel]() {
            if (GameController* target = controller.Get()) {
                target->LoadLevel(level, endlessLevel);
            }
        },
        0);
}

}  // namespace mightmaze
