/*
 * Passes visibility to the bar's game object and placement to its transform, so no copy is kept
 * here.
 */
#include "characters/BaseBar.h"

#include "engine/GameObject.h"

namespace mightmaze {

void BaseBar::Display(bool isShowed) {
    gameObject()->SetActive(isShowed);
}

bool BaseBar::IsShowed() const {
    return gameObject()->activeSelf();
}

void BaseBar::SetPosition(engine::Vec3 position) {
    transform()->SetLocalPosition(position);
}

}  // namespace mightmaze
