// The end of a bonus level: the coins gathered in it, doubled for a rewarded ad.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PartBinder.h"
#include "engine/ui/Text.h"
#include "ui/BasePopup.h"

#include <cstdint>

namespace mightmaze {

class BonusPopup : public BasePopup {
public:
    using BasePopup::Show;

    // Finds its parts by the names the scene built them with.
    void BindParts(engine::PartBinder& parts) {
        parts.Bind(m_NextBtn, "m_NextBtn");
        parts.Bind(m_X3Btn, "m_X3Btn");
        parts.Bind(m_CointTxt, "m_CointTxt");
    }

    void Show(float delay) override;

    std::int32_t RewardCoin() const { return m_RewardCoin; }

protected:
    void Awake() override;

private:
    // Pays `coins`, moves on to the next level and closes the popup, then shows the menu.
    void PayAndMoveOn(std::int64_t coins);

    engine::Ref<engine::Button> m_NextBtn;
    engine::Ref<engine::Button> m_X3Btn;
    engine::Ref<engine::Text> m_CointTxt;
    std::int32_t m_RewardCoin = 0;
};

}  // namespace mightmaze
