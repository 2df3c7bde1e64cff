// The level screen of a scene built without screens (the game folders' tests, tools): only the
// stick. It carries a level on by itself: play starts when the opening camera move ends, a boss
// fight starts at once, a dropped key counts at once, and the stick stops with the result.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Joystick.h"
#include "ui/LevelScreen.h"

namespace mightmaze {

class BareHud final : public LevelScreen {
public:
    void SetJoystick(engine::Joystick* joystick) { m_Joystick = joystick; }

    engine::Joystick* Stick() const override { return m_Joystick.Get(); }
    void Show() override;
    void ShowOnStartGame() override;
    void ShowFightTutorial() override;
    void PlayKeyEffect(engine::Vec2 keyPos) override;
    void OpenResultPopup(bool isWinned, bool isBonus) override;
    void OpenNewSkinPopup(const SkeletonData&) override {}
    void Reset() override;

private:
    engine::Ref<engine::Joystick> m_Joystick;
};

}  // namespace mightmaze
