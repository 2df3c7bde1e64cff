// The main menu between levels: coins, the current skin, the row of the current block of five
// levels (or the bonus layout when a bonus level is pending), and the buttons that lead on.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PartBinder.h"
#include "engine/ui/Text.h"
#include "maze/MazeData.h"
#include "ui/BaseUI.h"
#include "ui/SettingPanel.h"

#include <optional>
#include <vector>

namespace mightmaze {

class BuySkinPopup;
class CoinCounter;
class GameController;

class MenuUI : public BaseUI {
public:
    // Finds its parts by the names the scene built them with.
    void BindParts(engine::PartBinder& parts);
    // Where the level data the buttons start is loaded from.
    void SetResources(engine::Resources resources);

    void Show() override;
    void Hide() override;
    void UpdateVisual() override;

    void SkinOnClick();
    void BattleOnClick();
    void PlayOnClick();
    void SettingOnClick();
    // Makes the endless level the saved endless progress has reached and plays it.
    void EndlessOnClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetDisplay();
    void EnableBonus(bool enabled);
    // The level at `path`, loaded when the button is pressed; one that cannot be loaded is
    // logged and the menu stays.
    std::optional<MazeData> LoadLevelData(const std::string& path) const;
    // Hands the level to the controller after the interstitial (as that endless level, when
    // `endlessLevel` is above 0).
    void StartLevel(MazeData level, std::int32_t endlessLevel = 0);

    // The balance, which counts up what a level earned when the menu comes back.
    engine::Ref<CoinCounter> m_CoinCounter;
    std::vector<engine::Ref<engine::Text>> m_ProgressTexts;
    std::vector<engine::Ref<engine::Image>> m_ProgressImages;
    std::vector<engine::Ref<engine::Image>> m_LockImages;
    // One per position: the highlight of the level to play next, and the small lock of the
    // levels after it that the player has not reached.
    std::vector<engine::Ref<engine::Image>> m_CurrentImages;
    std::vector<engine::Ref<engine::Image>> m_LaterImages;
    // The battle button's line naming the level it starts.
    engine::Ref<engine::Text> m_BattleLevelText;
    engine::Ref<engine::Button> m_SkinBtn;
    engine::Ref<engine::Button> m_BattleBtn;
    engine::Ref<engine::Button> m_PlayBtn;
    engine::Ref<engine::Button> m_SettingBtn;
    // Endless play, offered once the last level has been won, and its line naming the endless
    // level it starts.
    engine::Ref<engine::Button> m_EndlessBtn;
    engine::Ref<engine::Text> m_EndlessLevelText;
    engine::Ref<SettingPanel> m_SettingPanel;
    engine::Ref<BuySkinPopup> m_SkinPopup;
    engine::Ref<engine::GameObject> m_ProgressObj;
    engine::Ref<engine::GameObject> m_BonusTextObj;
    engine::Ref<engine::GameObject> m_BattleObj;
    engine::Ref<engine::GameObject> m_PlayObj;
    engine::Ref<GameController> m_Controller;
    std::optional<engine::Resources> m_Resources;
    int m_SkinChangedId = 0;
    int m_CoinChangedId = 0;
};

}  // namespace mightmaze
