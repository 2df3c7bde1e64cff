// A power item: raises the player's power with the gain rule and sparkles at the player.
#pragma once

#include "engine/Math.h"
#include "engine/Templates.h"
#include "maze/BaseItem.h"

namespace mightmaze {

class Item : public BaseItem {
public:
    // Configured on the template: the effect spawned at the player, and its offset.
    void Configure(engine::TemplateRef effectTemplate, engine::Vec2 offsetEffect);

    void Interact(PlayerController& player) override;

protected:
    std::string LabelText() const override;

private:
    engine::TemplateRef m_EffectTemplate;
    engine::Vec2 m_OffsetEffect;
};

}  // namespace mightmaze
