#include "app/views/Views.h"
#include "engine/ParticleRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "ui/BuySkinPopup.h"
#include "ui/IconSkin.h"
#include "ui/FloatingText.h"

#include <fmt/format.h>

namespace mightmaze::views {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// One cell of the icon grid: a framed picture that selects its skin, with a burst on choosing.
IconSkin* IconCell(Widgets& ui, GameObject* icons, size_t index) {
    const auto column = static_cast<float>(index / kShopRows);
    const auto row = static_cast<float>(index % kShopRows);
    engine::Image* cell = ui.Image(fmt::format("{}", index), icons, "ui_panel", Vec2{0.0f, 0.0f},
                                   Vec2{220.0f, 220.0f});
    auto* cellRect = cell->GetComponent<engine::RectTransform>();
    cellRect->anchorMin = cellRect->anchorMax = Vec2{0.0f, 0.5f};
    cellRect->anchoredPosition = Vec2{kShopCell * (column + 0.5f), kShopCell * (0.5f - row)};
    GameObject* cellObject = cell->gameObject();
    auto* select = cellObject->AddComponent<engine::Button>();
    select->targetGraphic = cell;
    auto* outline = cellObject->AddComponent<engine::Outline>();
    outline->effectColor = kGold;
    outline->effectDistance = Vec2{8.0f, -8.0f};
    engine::Image* picture =
        ui.Picture("m_IconImage", cellObject, "", Vec2{}, Vec2{190.0f, 190.0f});
    engine::ParticleRenderer* burst = ui.GoldBurst(cellObject);
    auto* icon = cellObject->AddComponent<IconSkin>();
    icon->Configure(picture, select, outline, burst);
    return icon;
}

}  // namespace

BuySkinPopup* BuildBuySkinPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    auto* shop = ui.PopupRoot<BuySkinPopup>(kShopFrame, parent, card);
    BuySkinPopup::Parts parts;
    parts.backBtn = ui.IconButton("m_BackBtn", card, "ui_button_blue", "ui_back",
                                  Vec2{-420.0f, 650.0f}, Vec2{130.0f, 130.0f});
    ui.Picture("Stand", card, "ui_podium", Vec2{0.0f, 233.0f}, Vec2{380.0f, 70.0f});
    auto* figure = ui.Figure(card, Vec2{0.0f, 460.0f}, Vec2{400.0f, 420.0f});
    parts.buyBtn = ui.Button("m_BuyBtn", card, "ui_button_green", "0", Vec2{0.0f, 130.0f},
                             Vec2{400.0f, 130.0f}, "ui_coin");
    parts.buyPriceText = CaptionOf(*parts.buyBtn);
    // Where the buy button stands, which an owned skin does not need.
    engine::Text* newSkin = ui.Label("m_NewSkinTxt", card, "NEW SKIN!", Vec2{0.0f, 130.0f},
                                     Vec2{600.0f, 130.0f}, 100.0f, kGold);
    parts.newSkinTxt = newSkin->gameObject()->AddComponent<FloatingText>();
    parts.newSkinTxt->SetText(newSkin);
    parts.newSkinTxt->rise = 40.0f;
    parts.newSkinTxt->duration = 1.5f;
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
        parts.iconSkins.push_back(IconCell(ui, icons, i));
    }
    parts.scrollRect = scroll;
    parts.content = contentRect;

    // The random offer's buttons stay above the banner's band; the card's foot lies under it.
    ui.Label("RandomCaption", card, "Random skin", Vec2{0.0f, -480.0f}, Vec2{800.0f, 80.0f}, 56.0f,
             kInk, false);
    parts.unlockPriceBtn = ui.Button("m_UnlockPriceBtn", card, "ui_button_orange", "0",
                                     Vec2{-230.0f, -595.0f}, Vec2{420.0f, 130.0f}, "ui_coin");
    parts.unlockPriceText = CaptionOf(*parts.unlockPriceBtn);
    parts.unlockAdsBtn = ui.Button("m_UnlockAdsBtn", card, "ui_button_green", "FREE",
                                   Vec2{230.0f, -595.0f}, Vec2{420.0f, 130.0f}, kAdBadge);
    // Their grey face says a price cannot be paid now; the usual half-clear tint of a disabled
    // button on top of it would wash the price out.
    parts.buyBtn->disabledColor = kWhite;
    parts.unlockPriceBtn->disabledColor = kWhite;
    parts.unlockBtnSprites = {"ui_button_orange", "ui_button_grey"};
    parts.buyBtnSprites = {"ui_button_green", "ui_button_grey"};
    shop->Configure(parts, context.economy.priceUnlock);
    shop->SetSkeletonGraphic(figure, context.inputs.skeletons);
    context.HideAtStart(shop->gameObject());
    return shop;
}

}  // namespace mightmaze::views
