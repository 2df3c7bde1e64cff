/*
 * Gives the ball's power to the player and, if Init decided that it holds a skin, offers that too.
 * The sound and the effect at the ball's own position follow whether or not a skin was offered.
 */
#include "maze/DragonBall.h"

#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "maze/ItemSupport.h"

namespace mightmaze {

void DragonBall::Configure(engine::TemplateRef effectTemplate, engine::Vec2 offsetEffect) {
    m_EffectTemplate = std::move(effectTemplate);
    m_OffsetEffect = offsetEffect;
}

void DragonBall::Init(const SlotData& data, int order) {
    BaseItem::Init(data, order);
    if (DataManager::PlayerData().isBonus) {
        m_HasSkin = data.hasItem;
    } else {
        // One winning value out of kSkinOdds, here two, makes it an even chance.
        m_HasSkin = engine().random().Range(0, kSkinOdds) == 1;
    }
}

void DragonBall::Interact(PlayerController& player) {
    BaseItem::Interact(player);
    SetClaimed();
    player.AddPower(m_Power);
    DisplayPower(false);
    // A skin whose offer returns false is kept for the next take.
    if (m_HasSkin && OfferSkin()) {
        m_HasSkin = false;
    }
    PlaySound(kClaimItemSound);
    SpawnEffect(engine(), m_EffectTemplate, transform()->position(), m_OffsetEffect);
}

std::string DragonBall::LabelText() const {
    return GainLabel(m_Power);
}

}  // namespace mightmaze
