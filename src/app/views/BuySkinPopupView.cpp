#include "app/views/Views.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "ui/BuySkinPopup.h"
#include "ui/FloatingText.h"
#include "ui/IconSkin.h"

#include <fmt/format.h>

namespace mightmaze::views {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// One cell of the icon grid: a framed picture that selects its skin, with a burst on choosing.
constexpr Vec2 kUnlockButton{420.0f, 130.0f};

IconSkin* IconCell(ViewContext& context, GameObject* icons, size_t index) {
    Widgets& ui = context.ui;
    const auto column = static_cast<float>(index / kShopRows);
    const auto row = static_cast<float>(index % kShopRows);
    engine::Image* cell =
        ui.Image(fmt::format("{}", index), icons, "ui_panel", {}, Vec2{220.0f, 220.0f});
    auto* cellRect = cell->GetComponent<engine::RectTransform>();
    cellRect->anchorMin = cellRect->anchorMax = Vec2{0.0f, 0.5f};
    cellRect->anchoredPosition = Vec2{kShopCell * (column + 0.5f), kShopCell * (0.5f - row)};
    GameObject* cellObject = cell->gameObject();
    auto* select = cellObject->AddComponent<engine::Button>();
    select->targetGraphic = cell;
    auto* outline = cellObject->AddComponent<engine::Outline>();
    outline->effectColor = kGold;
    outline->effectDistance = Vec2{8.0f, -8.0f};
    ui.Picture("m_IconImage", cellObject, "", {}, Vec2{190.0f, 190.0f});
    ui.GoldBurst(cellObject);
    return context.Bind(cellObject->AddComponent<IconSkin>());
}

}  // namespace

BuySkinPopup* BuildBuySkinPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    auto* shop = ui.PopupRoot<BuySkinPopup>(kShopFrame, parent, card);
    ui.IconButton("m_BackBtn", card, "ui_button_blue", "ui_back", Vec2{-420.0f, 650.0f},
                  Vec2{130.0f, 130.0f});
    ui.Picture("Stand", card, "ui_podium", Vec2{0.0f, 233.0f}, Vec2{380.0f, 70.0f});
    auto* figure = ui.Figure(card, Vec2{0.0f, 460.0f}, Vec2{400.0f, 420.0f});
    // The buy button, and in its place (an owned skin does not need it) the word of a new skin.
    GameObject* buy = ui.Node("Buy", card, Vec2{0.0f, 130.0f}, Vec2{600.0f, 130.0f});
    engine::Button* buyBtn =
        ui.Button("m_BuyBtn", buy, "ui_button_green", "0", {}, Vec2{400.0f, 130.0f}, "ui_coin");
    engine::Text* newSkin =
        ui.Label("m_NewSkinTxt", buy, "NEW SKIN!", {}, Vec2{600.0f, 130.0f}, 100.0f, kGold);
    auto* newSkinTxt = newSkin->gameObject()->AddComponent<FloatingText>();
    newSkinTxt->SetText(newSkin);
    newSkinTxt->rise = 40.0f;
    newSkinTxt->duration = 1.5f;
    context.HideAtStart(newSkin->gameObject());

    GameObject* viewport =
        ui.Node("m_ScrollRect", card, Vec2{-500.0f, -190.0f}, Vec2{1000.0f, 500.0f});
    auto* viewportRect = viewport->GetComponent<engine::RectTransform>();
    viewportRect->pivot = Vec2{0.0f, 0.5f};
    auto* scroll = viewport->AddComponent<engine::ScrollView>();
    viewport->AddComponent<engine::Image>()->color = Color{0.0f, 0.0f, 0.0f, 0.08f};
    const size_t iconCount = context.inputs.catalogueSize;
    const int columns = static_cast<int>((iconCount + kShopRows - 1) / kShopRows);
    GameObject* content = ui.engine().CreateGameObject("m_Content", viewport);
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    contentRect->anchorMin = contentRect->anchorMax = Vec2{0.0f, 0.5f};
    contentRect->pivot = Vec2{0.0f, 0.5f};
    contentRect->sizeDelta = Vec2{kShopCell * static_cast<float>(columns), kShopCell * kShopRows};
    scroll->content = contentRect;
    scroll->viewport = viewportRect;
    GameObject* icons = ui.Stretched("m_IconSkins", content);
    for (size_t i = 0; i < iconCount; ++i) {
        IconCell(context, icons, i);
    }

    // The random offer under its caption, a coin price or a rewarded ad; its buttons stay above
    // the banner's band, the card's foot lies under it.
    GameObject* random = ui.Column("Random", card, Vec2{0.0f, -550.0f},
                                   Vec2{kShopFrame.card.x, 220.0f}, {.spacing = 10.0f});
    ui.Label("RandomCaption", random, "Random skin", {}, Vec2{800.0f, 80.0f}, 56.0f, kInk, false);
    GameObject* offer =
        ui.Row("Offer", random, {}, Vec2{kShopFrame.card.x, kUnlockButton.y}, {.spacing = 40.0f});
    engine::Button* unlockPriceBtn =
        ui.Button("m_UnlockPriceBtn", offer, "ui_button_orange", "0", {}, kUnlockButton, "ui_coin");
    ui.Button("m_UnlockAdsBtn", offer, "ui_button_green", "FREE", {}, kUnlockButton, kAdBadge);
    // Their grey face says a price cannot be paid now; the usual half-clear tint of a disabled
    // button on top of it would wash the price out.
    buyBtn->disabledColor = kWhite;
    unlockPriceBtn->disabledColor = kWhite;
    context.Bind(shop)->SetFaces({.unlockBtn = {"ui_button_orange", "ui_button_grey"},
                                  .buyBtn = {"ui_button_green", "ui_button_grey"}});
    shop->SetPriceUnlock(context.economy.priceUnlock);
    shop->SetSkeletonGraphic(figure, context.inputs.skeletons);
    context.HideAtStart(shop->gameObject());
    return shop;
}

}  // namespace mightmaze::views
