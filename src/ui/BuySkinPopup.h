// The skin shop, a popup of the menu: every catalogue skin as an icon in a horizontally
// scrolling grid, a preview of the selected one, an owned skin put on as soon as it is selected,
// a locked one sold at its price, and a random unlock (a short roulette of highlights) for a
// fixed coin price or a rewarded ad.
#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PartBinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "ui/BasePopup.h"
#include "ui/FloatingText.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mightmaze {

class GameController;

class IconSkin;

class BuySkinPopup : public BasePopup {
public:
    using BasePopup::Hide;
    using BasePopup::Show;

    // Where the selected icon is snapped to, from the scrolled content's reference.
    static constexpr float kSnapOffset = 550.0f;
    // Seconds each highlight of the roulette stays.
    static constexpr float kRouletteStep = 0.3f;

    // The faces of the random unlock's and the buy button: 0 available / affordable, 1 not.
    struct Faces {
        std::array<std::string, 2> unlockBtn;
        std::array<std::string, 2> buyBtn;
    };

    // Finds its parts by the names the scene built them with (the prices are the captions of
    // their buttons).
    void BindParts(engine::PartBinder& parts);
    void SetFaces(const Faces& faces);
    void SetPriceUnlock(std::int32_t priceUnlock) { m_PriceUnlock = priceUnlock; }

    // Builds the grid on first use, refreshes and selects the skin worn.
    void Show(float delay) override;
    // The back path: its sound and event, an interstitial, then the base hide.
    void Hide(float delay) override;
    // The random-unlock buttons.
    void UpdateVisual() override;
    // Scrolls the grid to the selected icon.
    void FocusCurrentSelected();

    IconSkin* CurrentSelect() const;
    bool IsRandom() const { return m_IsRandom; }
    std::int32_t PriceUnlock() const { return m_PriceUnlock; }
    // The steps of a roulette over `candidates` locked skins.
    static int RouletteSteps(size_t candidates);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitSkins();
    void SetCurrentSkinSelected();
    void SelectSkin(IconSkin* iconSkin, bool unlock, bool focusSelected);
    void HandleSelect();
    // Gives the selected skin (paid for with `isPurchase`) and plays its unlock.
    void UnlockSkin(bool isPurchase);
    void EnableBuy(bool enabled, bool enough);
    void SnapTo(const engine::RectTransform& target);
    std::vector<IconSkin*> Candidates() const;
    // Decides the skin and saves it with its `price` (0 after a rewarded ad) before the roulette
    // runs, so that a crash during it never takes the coins without the skin.
    engine::Routine RandomUnlock(std::int64_t price);
    void UnlockPriceOnClick();
    void UnlockAdsOnClick();
    void BuyOnClick();

    engine::Ref<engine::Button> m_UnlockPriceBtn;
    engine::Ref<engine::Button> m_UnlockAdsBtn;
    engine::Ref<engine::Button> m_BuyBtn;
    engine::Ref<engine::Button> m_BackBtn;
    engine::Ref<engine::ScrollView> m_ScrollRect;
    engine::Ref<engine::RectTransform> m_Content;
    engine::Ref<engine::Text> m_UnlockPriceText;
    engine::Ref<engine::Text> m_BuyPriceText;
    std::vector<engine::Ref<IconSkin>> m_IconSkins;
    std::array<std::string, 2> m_UnlockBtnSprites;
    std::array<std::string, 2> m_BuyBtnSprites;
    // The "New skin!" that pops over the preview when a roulette ends, from its place.
    engine::Ref<FloatingText> m_NewSkinTxt;
    engine::Vec2 m_NewSkinPlace{};
    std::int32_t m_PriceUnlock = 1000;
    engine::Ref<IconSkin> m_CurrentSelect;
    engine::Ref<GameController> m_Controller;
    bool m_HasInit = false;
    bool m_IsRandom = false;
    int m_CoinChangedId = 0;
    int m_UnlockId = 0;
};

}  // namespace mightmaze
