// The result of a won normal level: the coin reward (tripled for a rewarded ad) and the bar
// that fills by a quarter toward the next skin; a full bar offers that skin.
#pragma once

#include "core/SkeletonData.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BasePopup.h"

#include <cstdint>
#include <optional>

namespace mightmaze {

class VictoryPopup : public BasePopup {
public:
    using BasePopup::Show;

    struct Parts {
        engine::Button* nextBtn = nullptr;
        engine::Button* x3Btn = nullptr;
        engine::Image* progressImg = nullptr;
        engine::Image* fillImg = nullptr;
        engine::Text* percentTxt = nullptr;
        engine::Text* cointTxt = nullptr;
    };
    void Configure(const Parts& parts, std::int32_t coinReward);

    void Show(float delay) override;

    std::int32_t CoinReward() const { return m_CoinReward; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // The bar's move once the popup is on screen: toward `progress`, offering `target` when the
    // bar is full. A routine of the popup, so it ends when the popup goes.
    struct BarFill {
        std::int32_t progress = 0;
        std::optional<SkeletonData> target;
    };
    engine::Routine FillBar(BarFill fill);

    void NextOnClick();
    void X3OnClick();
    void CloseAndMoveOn();
    void NextLevel();

    engine::Ref<engine::Button> m_NextBtn;
    engine::Ref<engine::Button> m_X3Btn;
    engine::Ref<engine::Image> m_ProgressImg;
    engine::Ref<engine::Image> m_FillImg;
    engine::Ref<engine::Text> m_PercentTxt;
    engine::Ref<engine::Text> m_CointTxt;
    std::int32_t m_CoinReward = 100;
    // Set by the show, started as the popup appears.
    std::optional<BarFill> m_PendingFill;
};

}  // namespace mightmaze
