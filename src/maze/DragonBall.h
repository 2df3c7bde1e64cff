// A dragon ball: raises the player's power and may offer a skin (one chance in two in a normal
// level, from the slot in a bonus level).
#pragma once

#include "engine/Math.h"
#include "engine/Templates.h"
#include "maze/BaseItem.h"

namespace mightmaze {

class DragonBall : public BaseItem {
public:
    // One chance in this many that a dragon ball of a normal level holds a skin.
    static constexpr int kSkinOdds = 2;

    // Configured on the template: the effect spawned at the ball, and its offset.
    void Configure(engine::TemplateRef effectTemplate, engine::Vec2 offsetEffect);

    void Init(const SlotData& data, int order) override;
    void Interact(PlayerController& player) override;

    bool HasSkin() const { return m_HasSkin; }

protected:
    std::string LabelText() const override;

private:
    engine::TemplateRef m_EffectTemplate;
    engine::Vec2 m_OffsetEffect;
    bool m_HasSkin = false;
};

}  // namespace mightmaze
