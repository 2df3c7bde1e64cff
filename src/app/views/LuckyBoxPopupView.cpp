/*
 * Builds the lucky box card: a figure, the key slots, a grid of boxes, and buttons to get three
 * keys or decline. Each box is a complete widget with its own LuckyBox component, configured
 * before the popup sees it. The popup then receives the boxes in index order along with the coin
 * prizes from the economy settings.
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

// One box of the 3 x 3 grid: a chest to claim, showing coins or a skin once open.
LuckyBox* Box(Widgets& ui, GameObject* boxes, int index) {
    // Boxes fill a row from left to right before the next row starts. Index 5 gives column 2 and
    // row 1, so x = -280 + 560 = 280 and y = 270 - 270 = 0. At 250 square, the boxes stand 30
    // apart across and 20 apart down.
    const auto column = static_cast<float>(index % 3);
    const auto row = static_cast<float>(index / 3);
    engine::Image* back =
        ui.Image(fmt::format("{}", index), boxes, "ui_panel",
                 Vec2{-280.0f + 280.0f * column, 270.0f - 270.0f * row}, Vec2{250.0f, 250.0f});
    GameObject* boxObject = back->gameObject();
    LuckyBox::Parts parts;
    parts.sprites = {"ui_panel", "ui_panel_dark"};
    parts.backgroundImage = back;
    parts.claimButton = boxObject->AddComponent<engine::Button>();
    parts.claimButton->targetGraphic = back;
    parts.iconImage =
        ui.Picture("m_IconImage", boxObject, "chest_closed", Vec2{}, Vec2{200.0f, 170.0f});
    // The coin group and the skin group below share the chest's centre, so they overlap it and
    // each other. Neither is hidden here; the box receives both through Configure.
    parts.coinGroup = ui.Node("m_CoinGroup", boxObject, Vec2{}, Vec2{250.0f, 250.0f});
    ui.Picture("Coin", parts.coinGroup, "ui_coin", Vec2{0.0f, 30.0f}, Vec2{110.0f, 110.0f});
    parts.cointText = ui.Label("m_CointText", parts.coinGroup, "0", Vec2{0.0f, -70.0f},
                               Vec2{230.0f, 80.0f}, 56.0f, kGold);
    parts.skinGroup = ui.Node("m_SkinGroup", boxObject, Vec2{}, Vec2{250.0f, 250.0f});
    parts.skinImage = ui.Picture("m_SkinImage", parts.skinGroup, "", Vec2{}, Vec2{210.0f, 210.0f});
    parts.openVfx = ui.GoldBurst(boxObject);
    auto* box = boxObject->AddComponent<LuckyBox>();
    box->Configure(parts);
    return box;
}

}  // namespace

LuckyBoxPopup* BuildLuckyBoxPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    auto* popup = ui.PopupRoot<LuckyBoxPopup>(kLuckyBoxFrame, parent, card);
    LuckyBoxPopup::Parts lucky;
    auto* figure = ui.Figure(card, Vec2{0.0f, 545.0f}, Vec2{260.0f, 300.0f});
    lucky.keys = ui.KeySlots(card, Vec2{0.0f, 330.0f});
    // The size is three steps of the grid each way, 3 x 280 by 3 x 270. A tenth box would fall in
    // a fourth row at y = -540, outside this node.
    GameObject* boxes = ui.Node("m_LuckyBoxes", card, Vec2{0.0f, -130.0f}, Vec2{840.0f, 810.0f});
    for (int i = 0; i < kLuckyBoxes; ++i) {
        lucky.luckyBoxes.push_back(Box(ui, boxes, i));
    }
    lucky.get3KeyBtn = ui.Button("m_Get3KeyBtn", card, "ui_button_green", "+3 KEYS",
                                 Vec2{-220.0f, -660.0f}, Vec2{400.0f, 140.0f}, kAdBadge);
    // The back key closes this popup through the path LuckyBoxPopup/m_NoThanksBtn, so the name
    // here must match the one in BuildBackKey.
    lucky.noThanksBtn = ui.Button("m_NoThanksBtn", card, "ui_button_grey", "No thanks",
                                  Vec2{220.0f, -660.0f}, Vec2{400.0f, 140.0f});
    popup->Configure(lucky, context.economy.coinGachas);
    popup->SetSkeletonGraphic(figure, context.inputs.skeletons);
    context.HideAtStart(popup->gameObject());
    return popup;
}

}  // namespace mightmaze::views
