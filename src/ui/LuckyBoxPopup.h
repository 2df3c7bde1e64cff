// The lucky box, opened by the HUD when the saved key count reaches three: a row of closed
// boxes, each opened with a key; all but one hold coins, one a skin the player does not own
// yet, which leads to the new-skin offer. With the keys spent the player may take three more
// for a rewarded ad, or close. Play pauses while it is open.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PartBinder.h"
#include "ui/BasePopup.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace mightmaze {

class GameController;

class KeyUI;
class LuckyBox;

class LuckyBoxPopup : public BasePopup {
public:
    using BasePopup::Hide;
    using BasePopup::Show;

    // Finds its parts by the names the scene built them with.
    void BindParts(engine::PartBinder& parts);
    // The coin amounts a coin box may hold.
    void SetCoinGachas(std::vector<std::int32_t> coinGachas) {
        m_CoinGachas = std::move(coinGachas);
    }

    // Pauses play, refreshes and fills the boxes anew.
    void Show(float delay) override;
    // The close path: an interstitial, then the base hide, the completion action and resume.
    void Hide(float delay) override;
    // The key slots, and the two bottom buttons shown only when no key is left.
    void UpdateVisual() override;

    // Set by the HUD right after asking the popup to show; run once when it closes.
    std::function<void()> callback;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitBoxes();
    void Get3KeyOnClick();

    engine::Ref<engine::Button> m_Get3KeyBtn;
    engine::Ref<engine::Button> m_NoThanksBtn;
    std::vector<engine::Ref<KeyUI>> m_Keys;
    std::vector<engine::Ref<LuckyBox>> m_LuckyBoxes;
    std::vector<std::int32_t> m_CoinGachas;
    engine::Ref<GameController> m_Controller;
    int m_KeyChangedId = 0;
};

}  // namespace mightmaze
