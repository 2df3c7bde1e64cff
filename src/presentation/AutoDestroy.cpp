/*
 * Starts a routine at every enable that waits m_Duration seconds and then despawns the object.
 */
#include "presentation/AutoDestroy.h"

#include "engine/Engine.h"

namespace mightmaze {

void AutoDestroy::OnEnable() {
    StartCoroutine(ReturnToPool());
}

engine::Routine AutoDestroy::ReturnToPool() {
    co_await engine::WaitForSeconds{m_Duration};
    engine().pool().Despawn(gameObject());
}

}  // namespace mightmaze
