/*
 * Builds the loading screen under one stretched root: background, title, tagline, a figure, a
 * native ad card, and a progress bar with its percentage. The children are made first, then the
 * LoadingUI component is added to the root, bound and given the figure with the skeletons from the
 * inputs.
 */
#include "app/views/Views.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/LoadingUI.h"

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

LoadingUI* BuildLoadingUI(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* root = ui.Stretched("LoadingUI", parent);
    ui.Background(root, kNight);
    ui.Label("Title", root, "MIGHTMAZE", Vec2{0.0f, 560.0f}, Vec2{1000.0f, 200.0f}, 150.0f, kGold);
    ui.Sentence("Tagline", root, "Grow stronger. Beat the maze.", Vec2{0.0f, 420.0f},
                Vec2{1000.0f, 90.0f}, 54.0f);
    auto* figure = ui.Figure(root, Vec2{0.0f, 0.0f}, Vec2{520.0f, 560.0f});
    // A native ad fills the room between the figure and the bar while the game loads.
    BuildNativeAdsUI(context, root, Vec2{0.0f, -385.0f});
    // The bar fills over its back.
    GameObject* bar = ui.Node("Bar", root, Vec2{0.0f, -520.0f}, Vec2{760.0f, 76.0f});
    ui.Picture("BarBack", bar, "ui_bar_bg", {}, Vec2{760.0f, 76.0f});
    // The fill is 20 units smaller than its back each way, 740 by 56 against 760 by 76, which
    // leaves a rim of 10. Filling horizontally reveals it along its width.
    ui.Picture("m_FillImage", bar, "ui_bar_fill", {}, Vec2{740.0f, 56.0f})->fillMethod =
        engine::FillMethod::Horizontal;
    ui.Label("m_PercentText", root, "0%", Vec2{0.0f, -620.0f}, Vec2{400.0f, 90.0f}, 56.0f);
    auto* loading = context.Bind(root->AddComponent<LoadingUI>());
    loading->SetSkeletonGraphic(figure, context.inputs.skeletons);
    context.HideAtStart(root);
    return loading;
}

}  // namespace mightmaze::views
