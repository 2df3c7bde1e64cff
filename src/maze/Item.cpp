#include "maze/Item.h"

#include "characters/PlayerController.h"
#include "engine/Engine.h"
#include "maze/ItemSupport.h"

namespace mightmaze {

void Item::Configure(engine::TemplateRef effectTemplate, engine::Vec2 offsetEffect) {
    m_EffectTemplate = std::move(effectTemplate);
    m_OffsetEffect = offsetEffect;
}

void Item::Interact(PlayerController& player) {
    BaseItem::Interact(player);
    SetClaimed();
    player.AddPower(m_Power);
    DisplayPower(false);
    PlaySound(kClaimItemSound);
    // At the player, not at the item: the power goes into the figure.
    SpawnEffect(engine(), m_EffectTemplate, player.transform()->position(), m_OffsetEffect);
}

std::string Item::LabelText() const {
    return GainLabel(m_Power);
}

}  // namespace mightmaze
