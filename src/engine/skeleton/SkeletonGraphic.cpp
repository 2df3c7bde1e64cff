/*
 * Fits the skeleton to its canvas rectangle and plays it by scaled frame time.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/Engine.h"

namespace engine::skel {

Vec2 SkeletonGraphic::origin() const {
    const Rect rect = canvasRect();
    return Vec2{rect.center().x, rect.min.y};
}

float SkeletonGraphic::scale() const {
    // A rectangle 300 high with figureHeight 3 gives 100.
    return figureHeight > 0.0f ? canvasRect().size().y / figureHeight : 1.0f;
}

void SkeletonGraphic::Update() {
    m_Player.Advance(engine().time().deltaTime() * timeScale);
}

}  // namespace engine::skel
