// A chest: raises the player's power, then either offers a skin or pays coins (kept for the
// bonus popup in a bonus level). Shows its closed picture until it is opened.
#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "maze/BaseItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mightmaze {

class Chest : public BaseItem {
public:
    // One chance in this many that a chest of a normal level holds a skin.
    static constexpr int kSkinOdds = 20;

    // What the chest template configures.
    struct Settings {
        engine::SpriteRenderer* spriteRenderer = nullptr;
        // [0] closed, [1] open.
        std::vector<std::string> sprites;
        // The coin amounts one is drawn from.
        std::vector<std::int32_t> coinGachas;
        engine::TemplateRef openEffectObj;
        engine::Vec2 offsetEffect;
    };
    void Configure(Settings settings);

    // The base Init, then the skin is decided once: from the slot in a bonus level, one chance
    // in 20 otherwise.
    void Init(const SlotData& data, int order) override;
    void Interact(PlayerController& player) override;
    // The base Reset and the closed picture. Whether it holds a skin is not restored.
    void Reset() override;

    bool HasSkin() const { return m_HasSkin; }

protected:
    std::string LabelText() const override;

private:
    void ShowSprite(size_t index);

    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    std::vector<std::string> m_Sprites;
    std::vector<std::int32_t> m_CoinGachas;
    engine::TemplateRef m_OpenEffectObj;
    engine::Vec2 m_OffsetEffect;
    bool m_HasSkin = false;
};

}  // namespace mightmaze
