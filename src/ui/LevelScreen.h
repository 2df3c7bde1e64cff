// The screen a level is played on, as the screen manager drives it: the opening, the boss fight,
// a key dropped, the result and a retry. `GameplayUI` is the game's; `BareHud` stands in for it
// in a scene built without screens.
#pragma once

#include "core/SkeletonData.h"
#include "engine/Math.h"
#include "ui/BaseUI.h"

#include <cstdint>

namespace engine {
class Joystick;
}

namespace mightmaze {

class LevelScreen : public BaseUI {
public:
    // The stick that steers the player.
    virtual engine::Joystick* Stick() const = 0;
    // The second half of a level's opening, once the camera move has ended.
    virtual void ShowOnStartGame() = 0;
    virtual void ShowFightTutorial() = 0;
    // A key dropped at `keyPos` (a canvas position measured from the canvas centre).
    virtual void PlayKeyEffect(engine::Vec2 keyPos) = 0;
    // Coins won at `from` (as `keyPos`), already added to the saved balance, fly to the coin
    // counter; nothing to show by default.
    virtual void PlayCoinEffect(engine::Vec2 from, std::int64_t amount) {
        (void)from;
        (void)amount;
    }
    // A blow of a boss fight took `damage` at `at` (as `keyPos`); nothing to show by default.
    virtual void PlayBlowEffect(engine::Vec2 at, std::int64_t damage) {
        (void)at;
        (void)damage;
    }
    virtual void OpenResultPopup(bool isWinned, bool isBonus) = 0;
    virtual void OpenNewSkinPopup(const SkeletonData& data) = 0;
    // Re-opens the level after a retry.
    virtual void Reset() = 0;
    // Play goes on after a revive; nothing to put away by default.
    virtual void Revived() {}
};

}  // namespace mightmaze
