// One builder per view of the interface, each named after its view's class and kept in
// <Class>View.cpp in this folder. A builder makes the view's objects under `parent`, configures the
// view and returns it; a new view is one new builder and one call where its parent is built.
#pragma once

#include "app/views/ViewKit.h"

namespace mightmaze {

class BonusPopup;
class BuySkinPopup;
class ChoosePetPopup;
class DefeatPopup;
class GameplayUI;
class LeaveLevelPopup;
class LoadingUI;
class LuckyBoxPopup;
class MenuUI;
class NativeAdsUI;
class NewSkinPopup;
class PanelNoInternet;
class PanelRating;
class SettingPanel;
class ToastView;
class Tutorial;
class VictoryPopup;

namespace views {

// A native ad card centred at `position` on `parent` (a screen that carries one).
NativeAdsUI* BuildNativeAdsUI(ViewContext& context, engine::GameObject* parent,
                              engine::Vec2 position);

// The screens, on the canvas.
LoadingUI* BuildLoadingUI(ViewContext& context, engine::GameObject* parent);
MenuUI* BuildMenuUI(ViewContext& context, engine::GameObject* parent);
GameplayUI* BuildGameplayUI(ViewContext& context, engine::GameObject* parent);

// Over the menu.
SettingPanel* BuildSettingPanel(ViewContext& context, engine::GameObject* parent);
BuySkinPopup* BuildBuySkinPopup(ViewContext& context, engine::GameObject* parent);

// Over the HUD.
// A tutorial's words: its caption, a caption for bonus levels when they need another (none: the
// caption serves every level), the hint, and the dim over the screen.
struct TutorialText {
    const char* name;
    const char* caption;
    const char* bonusCaption;
    const char* hint;
    engine::Color dim;
};
Tutorial* BuildTutorial(ViewContext& context, engine::GameObject* parent, const TutorialText& text);
ChoosePetPopup* BuildChoosePetPopup(ViewContext& context, engine::GameObject* parent);
LuckyBoxPopup* BuildLuckyBoxPopup(ViewContext& context, engine::GameObject* parent);
VictoryPopup* BuildVictoryPopup(ViewContext& context, engine::GameObject* parent);
DefeatPopup* BuildDefeatPopup(ViewContext& context, engine::GameObject* parent);
BonusPopup* BuildBonusPopup(ViewContext& context, engine::GameObject* parent);
NewSkinPopup* BuildNewSkinPopup(ViewContext& context, engine::GameObject* parent);
// The question the back key asks before it leaves a level.
LeaveLevelPopup* BuildLeaveLevelPopup(ViewContext& context, engine::GameObject* parent);

// The back key's handler on the canvas, knowing every view it closes.
void BuildBackKey(engine::GameObject* canvas, LeaveLevelPopup* confirm);

// Over everything, last on the canvas: the rating prompt, the offline blocker, the fake
// interstitial and the toast.
PanelRating* BuildPanelRating(ViewContext& context, engine::GameObject* parent);
PanelNoInternet* BuildPanelNoInternet(ViewContext& context, engine::GameObject* parent);
// The fake interstitial's panel and close button, which the ad manager shows and hides.
struct IntersFakeView {
    engine::GameObject* panel = nullptr;
    engine::GameObject* closeButton = nullptr;
};
IntersFakeView BuildPanelIntersFake(ViewContext& context, engine::GameObject* parent);
ToastView* BuildToastView(ViewContext& context, engine::GameObject* parent);

}  // namespace views
}  // namespace mightmaze
