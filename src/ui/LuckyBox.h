// One box of the lucky box: closed until opened with a key, then showing its coins or its skin.
#pragma once

#include "core/SkeletonData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ParticleRenderer.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PartBinder.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace mightmaze {

class LuckyBox : public engine::Component {
public:
    // Finds its parts by the names the scene built them with: its background, claim button and
    // burst are on the box itself.
    void BindParts(engine::PartBinder& parts);
    // The background's faces: 0 closed, 1 opened.
    void SetSprites(std::array<std::string, 2> sprites) { m_Sprites = std::move(sprites); }

    // A closed skin box (`skinData` given) or a closed coin box of `coin` coins.
    void Init(const SkeletonData* skinData, std::int32_t coin);

    bool IsClaimed() const { return m_IsClaimed; }
    const std::optional<SkeletonData>& Skin() const { return m_Skin; }
    std::int32_t Coin() const { return m_Coint; }

protected:
    void Awake() override;

private:
    // Opens the box with one key; nothing without a key.
    void ClaimReward();

    std::array<std::string, 2> m_Sprites;
    engine::Ref<engine::Image> m_BackgroundImage;
    engine::Ref<engine::Image> m_IconImage;
    engine::Ref<engine::Image> m_SkinImage;
    engine::Ref<engine::Text> m_CointText;
    engine::Ref<engine::Button> m_ClaimButton;
    engine::Ref<engine::GameObject> m_CoinGroup;
    engine::Ref<engine::GameObject> m_SkinGroup;
    engine::Ref<engine::ParticleRenderer> m_OpenVfx;
    std::int32_t m_Coint = 0;
    std::optional<SkeletonData> m_Skin;
    bool m_IsClaimed = false;
};

}  // namespace mightmaze
