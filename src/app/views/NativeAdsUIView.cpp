#include "ads/NativeAdsUI.h"
#include "app/views/Views.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kNativeCard{900.0f, 180.0f};

}  // namespace

// A native ad laid out as a card: the ad's icon on the left, its headline and advertiser in the
// middle, its call to action on a button face on the right and the ad-choices logo in the
// corner. The card stays hidden until an ad fills it.
NativeAdsUI* BuildNativeAdsUI(ViewContext& context, GameObject* parent, Vec2 position) {
    Widgets& ui = context.ui;
    GameObject* root = ui.Node("NativeAdsUI", parent, position, kNativeCard);
    GameObject* content = ui.Image("_content", root, "ui_panel", {}, kNativeCard)->gameObject();
    ui.Image("_icon", content, "", Vec2{-350.0f, 0.0f}, Vec2{140.0f, 140.0f});
    ui.Image("_adChoices", content, "", Vec2{425.0f, 65.0f}, Vec2{40.0f, 40.0f});
    // The headline over the advertiser.
    GameObject* texts =
        ui.Column("Texts", content, Vec2{-20.0f, 0.0f}, Vec2{480.0f, 130.0f}, {.spacing = 10.0f});
    ui.Label("_adHeadline", texts, "", {}, Vec2{480.0f, 70.0f}, 44.0f, kInk, false);
    ui.Label("_adAdvertiser", texts, "", {}, Vec2{480.0f, 50.0f}, 34.0f, kInk, false);
    engine::Image* action = ui.Image("_adCallToActionFace", content, "ui_button_green",
                                     Vec2{320.0f, -15.0f}, Vec2{170.0f, 100.0f});
    ui.Label("_adCallToAction", action->gameObject(), "", Vec2{0.0f, 2.0f}, Vec2{150.0f, 90.0f},
             42.0f);
    auto* view = context.Bind(root->AddComponent<NativeAdsUI>());
    // Where it was built: the ad takes its place in the drawing order there.
    view->Configure(static_cast<int>(root->transform()->GetSiblingIndex()),
                    context.inputs.nativeAds);
    return view;
}

}  // namespace mightmaze::views
