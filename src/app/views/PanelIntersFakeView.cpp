#include "ads/AdsManager.h"
#include "app/views/Views.h"
#include "engine/ui/Button.h"
#include "ui/BaseUI.h"

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

// The fake interstitial: a night over the whole game, under the medium-rectangle ad that the ad
// manager centres on it, with its close button in the top corner, clear of the ad.
IntersFakeView BuildPanelIntersFake(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* panel = ui.Stretched("PanelIntersFake", parent);
    // A view of its own, so that its button is named under it.
    panel->AddComponent<BaseUI>();
    ui.Backdrop(panel, kBlackout);
    ui.Label("Title", panel, "ADVERTISEMENT", Vec2{0.0f, 600.0f}, Vec2{1000.0f, 120.0f}, 72.0f);
    engine::Button* close = ui.Button("_btnCloseMrecFake", panel, "ui_button_grey", "X",
                                      Vec2{430.0f, 850.0f}, Vec2{130.0f, 130.0f});
    close->AddListener([] {
        if (AdsManager::Instance != nullptr) {
            AdsManager::Instance->CloseIntersFake_OnClick();
        }
    });
    context.HideAtStart(panel);
    return IntersFakeView{panel, close->gameObject()};
}

}  // namespace mightmaze::views
