#include "ui/Tutorial.h"

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace mightmaze {

void Tutorial::Update() {
    if (m_Dismissed || !engine().input().GetPointerDown()) {
        return;
    }
    // A tap on a view over the hint that takes it (the offline blocker, the rating prompt) is
    // not its tap; one on a view still closing (the lucky box) is.
    const engine::UIHit hit =
        engine::EventSystem::Raycast(engine(), engine().input().pointerPosition());
    if (hit.object != nullptr && !hit.object->transform()->IsChildOf(*transform()) &&
        engine::CanvasGroup::AllowsInteraction(*hit.object)) {
        return;
    }
    m_Dismissed = true;
    Hide(0.0f);
}

}  // namespace mightmaze
