/*
 * Lets room objects reach the scene's sound player, effect pool and skin catalogue. A missing
 * sound player is passed over silently, while a missing game controller is logged and ends the
 * skin offer.
 */
#include "maze/ItemSupport.h"

#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "presentation/AudioController.h"
#include "ui/UIController.h"

namespace mightmaze {

void PlaySound(std::string_view clipName) {
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlaySound(clipName);
    }
}

void SpawnEffect(engine::Engine& engine, const engine::TemplateRef& effect, engine::Vec3 at,
                 engine::Vec2 offset) {
    if (!effect) {
        return;
    }
    engine.pool().Spawn(effect, {at.x + offset.x, at.y + offset.y, 0.0f});
}

bool OfferSkin() {
    if (GameController::Instance == nullptr) {
        spdlog::error("Skin offer: no game controller");
        return false;
    }
    for (const SkeletonData& entry : GameController::Instance->GetAllSkeletonData()) {
        if (DataManager::CheckSkinUnlocked(entry.skin, entry.type) ||
            DataManager::CheckUnlockingSkin(entry.skin, entry.type)) {
            continue;
        }
        // True means a skin was left to offer: without a UI controller no popup opens, yet the
        // result is the same.
        if (UIController::Instance != nullptr) {
            UIController::Instance->OpenNewSkinPopup(entry);
        }
        return true;
    }
    return false;
}

}  // namespace mightmaze
