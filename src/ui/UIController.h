// The screen manager: keeps one of the three screens current (loading, menu, HUD) and is the one
// way game code reaches the user interface — screen switches, the HUD's popups and tutorials,
// the key flight, and the rating prompt after a won level.
#pragma once

#include "core/SkeletonData.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
}

namespace mightmaze {

namespace platform {
class IAnalyticsLogger;
}

class BaseUI;
class LevelScreen;
class LoadingUI;
class MenuUI;
class PanelNoInternet;
class PanelRating;

class UIController : public engine::Component {
public:
    // The scene's one screen manager; null before its Awake and after its OnDestroy.
    static UIController* Instance;
    // Real seconds a screen takes no press after it comes in.
    static constexpr double kArrivalSeconds = 0.3;

    struct Views {
        LoadingUI* loadingUI = nullptr;
        MenuUI* menuUI = nullptr;
        // The game's `GameplayUI`, or a `BareHud` in a scene without screens.
        LevelScreen* gameplayUI = nullptr;
        PanelRating* ratingPanel = nullptr;
        engine::Canvas* canvas = nullptr;
    };
    // Configured by the scene. The analytics logger (may be none) receives the views' events.
    void Configure(const Views& views, platform::IAnalyticsLogger* analytics);

    // The level screen's joystick, which steers the player.
    engine::Joystick* Joystick() const;

    void ShowLoading();
    void ShowMenu();
    // false: switch to the HUD; true: no switch, the HUD re-opens the level (a retry).
    void ShowGameplay(bool isRetried);
    // The bonus popup when isBonus, else the victory or defeat popup.
    void ShowGameOver(bool isWinned, bool isBonus);
    void OpenNewSkinPopup(const SkeletonData& data);
    // The second half of a level's opening, once the camera move has ended.
    void ShowOnStartGame();
    void ShowFightTutorial();
    // Play goes on after a revive.
    void ShowRevived();
    // A key dropped at a world position flies into the HUD's next slot.
    void MoveKeyUI(engine::Vec3 keyPos);
    // Flies `amount` coins, just paid, from a world position (a chest) or from a view of the
    // interface (a popup's reward, an opened lucky box: the element `from` is on) to the HUD's
    // coin counter, which counts up as they land.
    void MoveCoinUI(engine::Vec3 worldPos, std::int64_t amount);
    void MoveCoinUI(const engine::Component* from, std::int64_t amount);
    // A blow of a boss fight that took `damage` at a world position: the HUD shows the number
    // rising from there.
    void ShowBlow(engine::Vec3 worldPos, std::int64_t damage);
    // A world position as a canvas position measured from the canvas centre.
    engine::Vec2 WorldToScreenPoint(engine::Vec3 worldPoint) const;
    // Considers the rating prompt after a won level (on odd saved level numbers only).
    void ShowRatingPanel();

    // An analytics event by name, without parameters (also logged).
    void LogEvent(std::string_view name) const;

    // "Loading", "Menu", "Gameplay", or empty before the first switch.
    std::string CurrentScreen() const;
    // The popups and tutorials on screen now, with the rating prompt and the offline blocker while
    // they are up, by object name, in hierarchy order.
    std::vector<std::string> OpenPopups() const;
    // What game code asked of the screens, in order, written as the call: "ShowGameOver(true,
    // false)". Also logged at debug level.
    const std::vector<std::string>& Requests() const { return m_Requests; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowUI(BaseUI* baseUI);
    void Record(std::string request);

    // The views under the canvas that are listed while they are up, in hierarchy order, found
    // again only when the hierarchy changes (the autopilot asks every frame, and a level's
    // frames switch objects on and off, which the walk would pay for with a cast per object).
    // Raw pointers: a view is freed only in a hierarchy change, which drops the list.
    struct PopupView {
        const engine::GameObject* object;
        // Set for the offline blocker, which is listed only while it is up.
        const PanelNoInternet* blocker;
    };
    const std::vector<PopupView>& PopupViews() const;
    static void CollectPopupViews(const engine::Transform& at, std::vector<PopupView>& views);

    engine::Ref<LoadingUI> m_LoadingUI;
    engine::Ref<MenuUI> m_MenuUI;
    engine::Ref<LevelScreen> m_GameplayUI;
    engine::Ref<PanelRating> m_RatingPanel;
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<BaseUI> m_CurrentUI;
    engine::Ref<engine::Camera> m_Camera;
    std::vector<std::string> m_Requests;
    platform::IAnalyticsLogger* m_Analytics = nullptr;
    bool m_RatingHooked = false;
    mutable std::vector<PopupView> m_PopupViews;
    mutable uint64_t m_PopupViewsBuilt = 0;
    mutable const engine::Canvas* m_PopupViewsCanvas = nullptr;
};

}  // namespace mightmaze
