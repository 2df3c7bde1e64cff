#include "presentation/AutoDestroy.h"

#include "engine/Engine.h"

namespace mightmaze {

void AutoDestroy::OnEnable() {
    const std::uint32_t spawn = ++m_Spawn;
    engine::Ref<AutoDestroy> self(this);
    engine().tweens().DelayedCall(m_Duration, [self, spawn]() {
        AutoDestroy* effect = self.Get();
        if (effect == nullptr || effect->m_Spawn != spawn) {
            return;
        }
        effect->engine().pool().Despawn(effect->gameObject());
    });
}

}  // namespace mightmaze
