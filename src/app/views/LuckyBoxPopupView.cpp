/*
 * Builds the popup where keys open a grid of boxes. The card holds a figure, the key slots, the
 * boxes and a row with the offer of more keys. Each box is built and bound on its own by a helper,
 * and then the popup itself is bound and given the coin gachas and the figure's skeletons.
 */
#include "app/views/Views.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/LuckyBox.h"
#include "ui/LuckyBoxPopup.h"

#include <fmt/format.h>

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kBox{250.0f, 250.0f};
constexpr Vec2 kKeysButton{400.0f, 140.0f};

// One box of the 3 x 3 grid: a chest to claim, showing coins or a skin once open.
LuckyBox* Box(ViewContext& context, GameObject* boxes, int index) {
    Widgets& ui = context.ui;
    // Boxes run left to right, then down: index 5 gives column 2 and row 1, so it stands at x =
    // 280, y = 0.
    const auto column = static_cast<float>(index % 3);
    const auto row = static_cast<float>(index / 3);
    engine::Image* back = ui.Image(fmt::format("{}", index), boxes, "ui_panel",
                                   Vec2{-280.0f + 280.0f * column, 270.0f - 270.0f * row}, kBox);
    GameObject* boxObject = back->gameObject();
    boxObject->AddComponent<engine::Button>()->targetGraphic = back;
    ui.Picture("m_IconImage", boxObject, "chest_closed", {}, Vec2{200.0f, 170.0f});
    // Once open: its coins, the amount under the coin, or its skin.
    GameObject* coins = ui.Node("m_CoinGroup", boxObject, {}, kBox);
    ui.Picture("Coin", coins, "ui_coin", Vec2{0.0f, 30.0f}, Vec2{110.0f, 110.0f});
    ui.Label("m_CointText", coins, "0", Vec2{0.0f, -70.0f}, Vec2{230.0f, 80.0f}, 56.0f, kGold);
    // Same place and size as the coin group, so the two overlap and are meant to be shown one at a
    // time.
    GameObject* skin = ui.Node("m_SkinGroup", boxObject, {}, kBox);
    ui.Picture("m_SkinImage", skin, "", {}, Vec2{210.0f, 210.0f});
    ui.GoldBurst(boxObject);
    auto* box = context.Bind(boxObject->AddComponent<LuckyBox>());
    // The first of the pair is the face the box was built with.
    box->SetSprites({"ui_panel", "ui_panel_dark"});
    return box;
}

}  // namespace

LuckyBoxPopup* BuildLuckyBoxPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    auto* popup = ui.PopupRoot<LuckyBoxPopup>(kLuckyBoxFrame, parent, card);
    auto* figure = ui.Figure(card, Vec2{0.0f, 545.0f}, Vec2{260.0f, 300.0f});
    ui.KeySlots(card, Vec2{0.0f, 330.0f});
    GameObject* boxes = ui.Node("m_LuckyBoxes", card, Vec2{0.0f, -130.0f}, Vec2{840.0f, 810.0f});
    // The grid's area has room for three rows: index 9 would land at y = -540, below its lower
    // edge at -405.
    for (int i = 0; i < kLuckyBoxes; ++i) {
        Box(context, boxes, i);
    }
    // Shown once the keys are spent: three more keys for a rewarded ad, or closing.
    GameObject* offer = ui.Row("Offer", card, Vec2{0.0f, -660.0f},
                               Vec2{kLuckyBoxFrame.card.x, kKeysButton.y}, {.spacing = 40.0f});
    ui.Button("m_Get3KeyBtn", offer, "ui_button_green", "+3 KEYS", {}, kKeysButton, kAdBadge);
    ui.Button("m_NoThanksBtn", offer, "ui_button_grey", "No thanks", {}, kKeysButton);
    context.Bind(popup)->SetCoinGachas(context.economy.coinGachas);
    popup->SetSkeletonGraphic(figure, context.inputs.skeletons);
    context.HideAtStart(popup->gameObject());
    return popup;
}

}  // namespace mightmaze::views
