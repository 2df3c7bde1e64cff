/*
 * Advances the skeleton's player by the frame time times timeScale.
 */
#include "engine/skeleton/SkeletonRenderer.h"

#include "engine/Engine.h"

namespace engine::skel {

void SkeletonRenderer::Update() {
    m_Player.Advance(engine().time().deltaTime() * timeScale);
}

}  // namespace engine::skel
