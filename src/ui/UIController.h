// The screen manager: the one way game code reaches the user interface. Until the screens exist
// it records each request and does only what keeps a level running.
#pragma once

#include "core/SkeletonData.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Joystick.h"

#include <string>
#include <vector>

namespace mightmaze {

// The start and fight tutorials count as dismissed at once, and a collected key counts at once.
class UIController : public engine::Component {
public:
    // The scene's one screen manager; null before its Awake and after its OnDestroy.
    static UIController* Instance;

    // Configured by the scene: the HUD's joystick.
    void SetJoystick(engine::Joystick* joystick) { m_Joystick = joystick; }
    engine::Joystick* Joystick() const { return m_Joystick.Get(); }

    void ShowLoading();
    void ShowMenu();
    // false: switch to the HUD; true: restart the level's opening on the HUD (a retry).
    void ShowGameplay(bool isRetried);
    // Opens the bonus popup when isBonus, else the victory or defeat popup.
    void ShowGameOver(bool isWinned, bool isBonus);
    // The start sequence after the opening camera move; its dismissal starts play.
    void ShowOnStartGame();
    // The boss fight's tutorial; opening it starts the fight.
    void ShowFightTutorial();
    void OpenNewSkinPopup(const SkeletonData& data);
    // A key collected at a world position flies to the HUD and counts.
    void MoveKeyUI(engine::Vec3 keyPos);
    // Considers the rating prompt after a won level.
    void ShowRatingPanel();

    // "Loading", "Menu", "Gameplay", or empty before the first switch.
    const std::string& CurrentScreen() const { return m_CurrentScreen; }
    // Popups asked for since the last screen switch ("VictoryPopup", "NewSkinPopup", ...).
    const std::vector<std::string>& OpenPopups() const { return m_Popups; }
    // Every request, in order, as written in code: "ShowGameOver(true, false)".
    const std::vector<std::string>& Requests() const { return m_Requests; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SwitchTo(std::string screen);

    engine::Ref<engine::Joystick> m_Joystick;
    std::string m_CurrentScreen;
    std::vector<std::string> m_Popups;
    std::vector<std::string> m_Requests;
};

}  // namespace mightmaze
