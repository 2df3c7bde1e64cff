/*
 * Opens a chest: the player gains power, then the chest either offers a skin or pays one randomly
 * drawn coin amount. Init decides which by setting m_HasSkin, and Interact clears that flag once a
 * skin has been offered. The bonus flag in the player data selects both how the skin is decided
 * and where coins go.
 */
#include "maze/Chest.h"

#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "maze/ItemSupport.h"
#include "ui/UIController.h"

namespace mightmaze {

void Chest::Configure(Settings settings) {
    m_SpriteRenderer = settings.spriteRenderer;
    m_Sprites = std::move(settings.sprites);
    m_CoinGachas = std::move(settings.coinGachas);
    m_OpenEffectObj = std::move(settings.openEffectObj);
    m_OffsetEffect = settings.offsetEffect;
}

void Chest::Init(const SlotData& data, int order) {
    BaseItem::Init(data, order);
    if (DataManager::PlayerData().isBonus) {
        m_HasSkin = data.hasItem;
    } else {
        // Range excludes its upper bound, so exactly one of the values 0 to 19 matches: a 5%
        // chance.
        m_HasSkin = engine().random().Range(0, kSkinOdds) == 10;
    }
}

void Chest::Interact(PlayerController& player) {
    BaseItem::Interact(player);
    SetClaimed();
    ShowSprite(1);
    player.AddPower(m_Power);
    if (m_HasSkin) {
        PlaySound(kClaimItemSound);
        if (OfferSkin()) {
            // Cleared only after a successful offer. As Reset leaves the flag alone, a chest
            // opened again after a retry then pays coins instead of offering a second skin.
            m_HasSkin = false;
        }
    } else {
        PlaySound(kCollectCoinSound);
        if (m_CoinGachas.empty()) {
            spdlog::error("Chest \"{}\" has no coin amounts to pay from", name());
        } else {
            // The exclusive upper bound keeps the index inside the list; the empty list was ruled
            // out above.
            const int index = engine().random().Range(0, static_cast<int>(m_CoinGachas.size()));
            SpawnEffect(engine(), m_OpenEffectObj, transform()->position(), m_OffsetEffect);
            const std::int32_t amount = m_CoinGachas[static_cast<size_t>(index)];
            if (GameController::Instance == nullptr) {
                spdlog::error("Chest \"{}\": no game controller to pay {} coins", name(), amount);
            } else if (DataManager::PlayerData().isBonus) {
                // Bonus coins are handed over as a reward and skip the coin animation of the
                // normal branch.
                GameController::Instance->AddRewardCoin(amount);
            } else {
                GameController::Instance->AddCoin(amount);
                if (UIController::Instance != nullptr) {
                    UIController::Instance->MoveCoinUI(transform()->position(), amount);
                }
            }
        }
    }
    DisplayPower(false);
}

void Chest::Reset() {
    BaseItem::Reset();
    ShowSprite(0);
}

std::string Chest::LabelText() const {
    return GainLabel(m_Power);
}

void Chest::ShowSprite(size_t index) {
    engine::SpriteRenderer* renderer = m_SpriteRenderer.Get();
    // An index without a picture leaves the current one in place.
    if (renderer != nullptr && index < m_Sprites.size()) {
        renderer->sprite = m_Sprites[index];
    }
}

}  // namespace mightmaze
