#include "ui/BuySkinPopup.h"

#include "core/DataManager.h"
#include "core/GameController.h"
#include "core/SkinData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/IconSkin.h"

#include <fmt/format.h>

#include <algorithm>

namespace mightmaze {

namespace {

constexpr float kBackDelay = 1.0f;

// Does nothing for a missing button or one without an Image component, so callers need not check
// either.
void SetFace(engine::Button* button, const std::string& sprite) {
    if (button == nullptr) {
        return;
    }
    if (auto* face = button->GetComponent<engine::Image>()) {
        face->sprite = sprite;
    }
}

}  // namespace

void BuySkinPopup::BindParts(engine::PartBinder& parts) {
    parts.Bind(m_UnlockPriceBtn, "m_UnlockPriceBtn");
    parts.Bind(m_UnlockAdsBtn, "m_UnlockAdsBtn");
    parts.Bind(m_BuyBtn, "m_BuyBtn");
    parts.Bind(m_BackBtn, "m_BackBtn");
    parts.Bind(m_ScrollRect, "m_ScrollRect");
    parts.Bind(m_Content, "m_ScrollRect/m_Content");
    parts.Bind(m_UnlockPriceText, "m_UnlockPriceBtn/Caption");
    parts.Bind(m_BuyPriceText, "m_BuyBtn/Caption");
    parts.BindEach(m_IconSkins, "m_IconSkins");
    parts.Bind(m_NewSkinTxt, "m_NewSkinTxt");
    if (const auto* rect =
            m_NewSkinTxt ? m_NewSkinTxt->GetComponent<engine::RectTransform>() : nullptr) {
        m_NewSkinPlace = rect->anchoredPosition;
    }
}

void BuySkinPopup::SetFaces(const Faces& faces) {
    m_UnlockBtnSprites = faces.unlockBtn;
    m_BuyBtnSprites = faces.buyBtn;
}

IconSkin* BuySkinPopup::CurrentSelect() const {
    return m_CurrentSelect.Get();
}

// The controller is looked up once, here. If there is none yet, nothing is subscribed and
// InitSkins has no catalogue to read.
void BuySkinPopup::Awake() {
    m_Controller = GameController::Instance;
    if (m_UnlockPriceBtn) {
        m_UnlockPriceBtn->AddListener([this]() { UnlockPriceOnClick(); });
    }
    if (m_UnlockAdsBtn) {
        m_UnlockAdsBtn->AddListener([this]() { UnlockAdsOnClick(); });
    }
    if (m_BuyBtn) {
        m_BuyBtn->AddListener([this]() { BuyOnClick(); });
    }
    if (m_BackBtn) {
        m_BackBtn->AddListener([this]() { Hide(kBackDelay); });
    }
    if (GameController* controller = m_Controller.Get()) {
        // The ids are kept because OnDestroy needs them to unsubscribe. These handlers capture a
        // plain `this`, so they must not outlive the popup.
        m_CoinChangedId = controller->onCoinChanged.Add([this]() { UpdateVisual(); });
        // Also after every unlock: a random unlock that took the last locked skin must not leave
        // the coin button clickable, where a press would take the price for nothing.
        m_UnlockId = controller->onUnlockNewSkin.Add([this]() { UpdateVisual(); });
    }
}

void BuySkinPopup::OnDestroy() {
    if (GameController* controller = m_Controller.Get()) {
        controller->onCoinChanged.Remove(m_CoinChangedId);
        controller->onUnlockNewSkin.Remove(m_UnlockId);
    }
    BasePopup::OnDestroy();
}

void BuySkinPopup::Show(float delay) {
    BasePopup::Show(delay);
    if (m_NewSkinTxt) {
        m_NewSkinTxt->gameObject()->SetActive(false);
    }
    if (!m_HasInit) {
        InitSkins();
    }
    UpdateVisual();
    SetCurrentSkinSelected();
}

void BuySkinPopup::InitSkins() {
    const GameController* controller = m_Controller.Get();
    if (controller == nullptr) {
        return;
    }
    const auto& catalogue = controller->GetAllSkeletonData();
    // The shorter list sets the limit: 12 entries and 10 icons fill 10 icons and leave the last 2
    // entries without one.
    const size_t count = std::min(catalogue.size(), m_IconSkins.size());
    for (size_t i = 0; i < count; ++i) {
        IconSkin* icon = m_IconSkins[i].Get();
        if (icon == nullptr) {
            continue;
        }
        icon->Init(catalogue[i]);
        // Added once per icon, guarded by m_HasInit. A second subscription would run SelectSkin
        // twice for one selection.
        icon->onSelected.Add([this](IconSkin* selected, bool unlock, bool focusSelected) {
            SelectSkin(selected, unlock, focusSelected);
        });
    }
    m_HasInit = true;
}

void BuySkinPopup::UpdateVisual() {
    if (m_UnlockPriceText) {
        m_UnlockPriceText->text = fmt::format("{}", m_PriceUnlock);
    }
    // Read from the saved progress rather than the icons' last refresh: on an unlock the shop
    // may hear of it before its icons do. During a roulette the skin it gives is saved already
    // but not shown yet: the icons then tell what the player sees.
    const bool all = std::all_of(
        m_IconSkins.begin(), m_IconSkins.end(), [this](const engine::Ref<IconSkin>& icon) {
            return !icon || (m_IsRandom ? icon->IsUnlock()
                                        : DataManager::CheckSkinUnlocked(icon->SkinData().skin,
                                                                         icon->SkinData().type));
        });
    const bool enough = DataManager::PlayerData().coin >= m_PriceUnlock;
    // While a roulette runs nothing of the shop takes presses, and it shows: the grey face on the
    // coin button, the disabled tint on the others.
    const bool open = !m_IsRandom;
    if (m_UnlockPriceBtn) {
        m_UnlockPriceBtn->SetInteractable(open && !all && enough);
        SetFace(m_UnlockPriceBtn.Get(), m_UnlockBtnSprites[!open || !enough || all ? 1 : 0]);
    }
    if (m_UnlockAdsBtn) {
        m_UnlockAdsBtn->SetInteractable(open && !all);
    }
    if (m_BackBtn) {
        m_BackBtn->SetInteractable(open);
    }
    for (const auto& icon : m_IconSkins) {
        if (icon) {
            icon->SetInteractable(open);
        }
    }
}

// Stops at the first icon that matches the worn skin, and selects it without unlocking or
// scrolling. With no match the earlier selection stays.
void BuySkinPopup::SetCurrentSkinSelected() {
    for (const auto& icon : m_IconSkins) {
        if (icon && DataManager::CheckCurrentSkin(icon->SkinData().skin, icon->SkinData().type)) {
            SelectSkin(icon.Get(), false, false);
            return;
        }
    }
}

// m_CurrentSelect must be set before the later steps, because focusing, unlocking and HandleSelect
// all read it rather than the argument. HandleSelect comes last so that it sees the icon's state
// after an unlock. Selecting the same icon again is harmless: it is unselected, then selected.
void BuySkinPopup::SelectSkin(IconSkin* iconSkin, bool unlock, bool focusSelected) {
    if (iconSkin == nullptr) {
        return;
    }
    if (IconSkin* previous = m_CurrentSelect.Get()) {
        previous->UnSelect();
    }
    m_CurrentSelect = iconSkin;
    iconSkin->Select();
    LoadSkinUI(iconSkin->SkinData(), CharacterState::Idle);
    if (focusSelected) {
        FocusCurrentSelected();
    }
    if (unlock) {
        UnlockSkin(false);
    }
    HandleSelect();
}

void BuySkinPopup::HandleSelect() {
    IconSkin* icon = m_CurrentSelect.Get();
    if (icon == nullptr) {
        return;
    }
    // An owned skin has nothing to sell, so the buy button and its price disappear together once
    // it is put on.
    if (icon->IsUnlock()) {
        if (GameController* controller = m_Controller.Get()) {
            controller->ChangeSkin(icon->SkinData());
        }
        EnableBuy(false, true);
        return;
    }
    if (m_BuyPriceText) {
        m_BuyPriceText->text = fmt::format("{}", icon->SkinData().price);
    }
    // A locked skin keeps its button visible even when it costs too much: at a price of 500, 499
    // coins show face 1 and block the press.
    EnableBuy(true, DataManager::PlayerData().coin >= icon->SkinData().price);
}

// `enabled` decides whether the button and price are visible, `enough` whether the button can be
// pressed and which face it has.
void BuySkinPopup::EnableBuy(bool enabled, bool enough) {
    if (m_BuyBtn) {
        m_BuyBtn->gameObject()->SetActive(enabled);
        m_BuyBtn->SetInteractable(enough);
        SetFace(m_BuyBtn.Get(), m_BuyBtnSprites[enough ? 0 : 1]);
    }
    if (m_BuyPriceText) {
        m_BuyPriceText->gameObject()->SetActive(enabled);
    }
}

void BuySkinPopup::UnlockSkin(bool isPurchase) {
    IconSkin* icon = m_CurrentSelect.Get();
    if (icon == nullptr) {
        return;
    }
    PlaySound("sfx_skin_buy_item");
    const SkeletonData skin = icon->SkinData();
    if (GameController* controller = m_Controller.Get()) {
        controller->UnlockSkin(skin, isPurchase, true);
    }
    icon->PlayUnlockEffect();
}

void BuySkinPopup::FocusCurrentSelected() {
    if (IconSkin* icon = m_CurrentSelect.Get()) {
        if (const auto* rect = icon->GetComponent<engine::RectTransform>()) {
            SnapTo(*rect);
        }
    }
}

void BuySkinPopup::SnapTo(const engine::RectTransform& target) {
    engine::RectTransform* content = m_Content.Get();
    const engine::ScrollView* scroll = m_ScrollRect.Get();
    const auto* space = scroll != nullptr ? scroll->GetComponent<engine::RectTransform>() : nullptr;
    if (content == nullptr || space == nullptr) {
        return;
    }
    // Layout is computed on demand, so positions read now are current.
    const float contentX = space->InverseTransformPoint(content->position()).x;
    const float targetX = space->InverseTransformPoint(target.position()).x;
    content->anchoredPosition.x = contentX - targetX + kSnapOffset;
    // An icon near either end of the grid stops the grid at that end: never an empty band.
    if (scroll->clampToBounds) {
        content->anchoredPosition = scroll->Clamped(content->anchoredPosition);
    }
}

// Asks the icons, not the saved progress, so the result follows what the grid shows as locked.
std::vector<IconSkin*> BuySkinPopup::Candidates() const {
    std::vector<IconSkin*> candidates;
    for (const auto& icon : m_IconSkins) {
        if (icon && !icon->IsUnlock()) {
            candidates.push_back(icon.Get());
        }
    }
    return candidates;
}

// More locked skins make a longer roulette: 11 or more give 10 steps, 6 to 10 give 5, 2 to 5 give
// 3. A single one gives 1 step, as there is nothing to shuffle between.
int BuySkinPopup::RouletteSteps(size_t candidates) {
    if (candidates > 10) {
        return 10;
    }
    if (candidates >= 6) {
        return 5;
    }
    return candidates >= 2 ? 3 : 1;
}

engine::Routine BuySkinPopup::RandomUnlock(std::int64_t price) {
    const std::vector<IconSkin*> candidates = Candidates();
    GameController* controller = m_Controller.Get();
    if (candidates.empty() || controller == nullptr) {
        m_IsRandom = false;
        co_return;
    }
    const int steps = RouletteSteps(candidates.size());
    const int count = static_cast<int>(candidates.size());
    // Every stop of the roulette is drawn now; the last one is the skin given.
    std::vector<engine::Ref<IconSkin>> stops;
    for (int step = 0; step < steps; ++step) {
        stops.emplace_back(candidates[static_cast<size_t>(engine().random().Range(0, count))]);
    }
    const SkeletonData given = stops.back()->SkinData();
    m_IsRandom = true;
    if (!controller->PayForSkin(given, price)) {
        m_IsRandom = false;
        co_return;
    }
    UpdateVisual();
    // The preview shows each highlight in turn: no price to pay for a skin only passed over.
    EnableBuy(false, true);
    engine::Ref<IconSkin> picked;
    for (int step = 0; step < steps; ++step) {
        if (IconSkin* previous = picked.Get()) {
            previous->UnSelect();
        }
        picked = stops[static_cast<size_t>(step)];
        if (IconSkin* icon = picked.Get()) {
            icon->Select();
            LoadSkinUI(icon->SkinData(), CharacterState::Idle);
            if (const auto* rect = icon->GetComponent<engine::RectTransform>()) {
                SnapTo(*rect);
            }
        }
        co_await engine::WaitForSeconds{kRouletteStep};
    }
    PlaySound("sfx_skin_buy_item");
    if (GameController* shown = m_Controller.Get()) {
        shown->ShowUnlockedSkin();
    }
    // Owned now, so selecting it shows it as the player's skin.
    SelectSkin(picked.Get(), false, true);
    if (IconSkin* icon = picked.Get()) {
        icon->PlayUnlockEffect();
        LoadSkinUI(icon->SkinData(), CharacterState::Victory);
    }
    m_IsRandom = false;
    UpdateVisual();
    // The moment of the win: the new skin cheers under a "New skin!" that pops in and fades.
    if (FloatingText* caption = m_NewSkinTxt.Get()) {
        caption->Play(m_NewSkinPlace, "NEW SKIN!");
    }
}

void BuySkinPopup::UnlockPriceOnClick() {
    if (m_IsRandom) {
        return;
    }
    PlayClickSound();
    LogEvent("click_skin_button_unlock_random_coin");
    ShowInterstitial(
        *this,
        [this]() {
            // Nothing left to unlock: the price is not taken.
            if (!Candidates().empty()) {
                StartCoroutine(RandomUnlock(m_PriceUnlock));
            }
        },
        0);
}

void BuySkinPopup::UnlockAdsOnClick() {
    if (m_IsRandom) {
        return;
    }
    PlayClickSound();
    LogEvent("click_skin_button_unlock_random_reward");
    ShowRewarded(*this, [this]() { StartCoroutine(RandomUnlock(0)); });
}

void BuySkinPopup::BuyOnClick() {
    IconSkin* icon = m_CurrentSelect.Get();
    if (icon == nullptr) {
        return;
    }
    PlayClickSound();
    const SkeletonData skin = icon->SkinData();
    LogEvent(fmt::format("click_buy_it_skin_{}_{}", ToString(skin.type), skin.skin));
    ShowInterstitial(
        *this,
        [this]() {
            EnableBuy(false, true);
            UnlockSkin(true);
        },
        0);
}

void BuySkinPopup::Hide(float delay) {
    // A roulette already paid for runs to its end before the shop can close: closing would stop
    // it before the skin is given.
    if (m_IsRandom) {
        return;
    }
    PlayClickSound();
    LogEvent("click_skin_button_back");
    ShowInterstitial(
        *this, [this, delay]() { BasePopup::Hide(delay); }, 0);
}

}  // namespace mightmaze
