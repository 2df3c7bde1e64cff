// The result of a lost normal level: the power reached, try again, or revive for a rewarded ad.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PartBinder.h"
#include "engine/ui/Text.h"
#include "ui/BasePopup.h"

namespace mightmaze {

class DefeatPopup : public BasePopup {
public:
    using BasePopup::Show;

    // Finds its parts by the names the scene built them with.
    void BindParts(engine::PartBinder& parts) {
        parts.Bind(m_MaxPowerTxt, "m_MaxPowerTxt");
        parts.Bind(m_TryAgainBtn, "m_TryAgainBtn");
        parts.Bind(m_ReviveBtn, "m_ReviveBtn");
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
