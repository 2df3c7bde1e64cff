// One key slot of the HUD (and of the lucky box): a lit key when it holds one. Its rectangle is
// where a collected key flies to.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"

namespace mightmaze {

class KeyUI : public engine::Component {
public:
    void SetUnlockObject(engine::GameObject* unlock) { m_Unlock = unlock; }

    bool IsUnlocked() const { return m_IsUnlocked; }
    void SetStatus(bool isUnlocked);
    // The slot's centre in canvas units.
    engine::Vec2 Position() const;

private:
    engine::Ref<engine::GameObject> m_Unlock;
    bool m_IsUnlocked = false;
};

}  // namespace mightmaze
