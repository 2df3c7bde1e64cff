// The result of a won normal level: the coin reward (tripled for a rewarded ad) and the bar
// that fills by a quarter toward the next skin; a full bar offers that skin. It comes in with a
// celebration: bursts of stars and the title rising into place.
#pragma once

#include "core/SkeletonData.h"
#include "engine/ParticleRenderer.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PartBinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/BasePopup.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mightmaze {

class VictoryPopup : public BasePopup {
public:
    using BasePopup::Show;

    // Finds its parts by the names the scene built them with.
    void BindParts(engine::PartBinder& parts);
    void SetCoinReward(std::int32_t coinReward) { m_CoinReward = coinReward; }

    void Show(float delay) override;

    std::int32_t CoinReward() const { return m_CoinReward; }
    // How far below its place the title starts its rise, and for how long it rises.
    static constexpr float kTitleRise = 90.0f;
    static constexpr float kTitleRiseTime = 0.5f;

protected:
    void Awake() override;
    void OnEnable() override;
    // A rise cut short leaves the title in its place for the next win.
    void OnDisable() override;

private:
    // The bar's move once the popup is on screen: toward `progress`, offering `target` when the
    // bar is full. A routine of the popup, so it ends when the popup goes.
    struct BarFill {
        std::int32_t progress = 0;
        std::optional<SkeletonData> target;
    };
    engine::Routine FillBar(BarFill fill);

    void Celebrate();
    void NextOnClick();
    void X3OnClick();
    // The coins just paid fly from the reward to the HUD's counter.
    void FlyReward(std::int64_t coins) const;
    void CloseAndMoveOn();
    void NextLevel();

    engine::Ref<engine::Button> m_NextBtn;
    engine::Ref<engine::Button> m_X3Btn;
    engine::Ref<engine::Image> m_ProgressImg;
    engine::Ref<engine::Image> m_FillImg;
    engine::Ref<engine::Text> m_PercentTxt;
    engine::Ref<engine::Text> m_CointTxt;
    // The celebration: the title that rises and the bursts (from the ribbon and from the reward's
    // coin) played as the popup appears.
    engine::Ref<engine::RectTransform> m_Title;
    engine::Vec2 m_TitlePlace{};
    std::vector<engine::Ref<engine::ParticleRenderer>> m_Bursts;
    std::int32_t m_CoinReward = 100;
    // Set by the show, started as the popup appears.
    std::optional<BarFill> m_PendingFill;
};

}  // namespace mightmaze
