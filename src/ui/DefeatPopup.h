// The result of a lost normal level: the power reached, try again, or revive for a rewarded ad.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BasePopup.h"

namespace mightmaze {

class DefeatPopup : public BasePopup {
public:
    using BasePopup::Show;

    void Configure(engine::Text* maxPowerTxt, engine::Button* tryAgainBtn,
                   engine::Button* reviveBtn) {
        m_MaxPowerTxt = maxPowerTxt;
        m_TryAgainBtn = tryAgainBtn;
        m_ReviveBtn = reviveBtn;
    }

    void Show(float delay) override;

protected:
    void Awake() override;

private:
    void TryAgainOnClick();
    void ReviveOnClick();

    engine::Ref<engine::Text> m_MaxPowerTxt;
    engine::Ref<engine::Button> m_TryAgainBtn;
    engine::Ref<engine::Button> m_ReviveBtn;
};

}  // namespace mightmaze
