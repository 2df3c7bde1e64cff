// One icon of the skin shop's grid: the skin's picture in colour when owned and in grey when
// not, an outline while selected, and a burst when the skin is unlocked in the shop.
#pragma once

#include "core/Event.h"
#include "core/SkeletonData.h"
#include "engine/Component.h"
#include "engine/ParticleRenderer.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/PartBinder.h"

namespace mightmaze {

class GameController;

class IconSkin : public engine::Component {
public:
    // Finds its parts by the names the scene built them with: the select button, its outline and
    // burst are on the icon itself.
    void BindParts(engine::PartBinder& parts);

    // Shows a catalogue entry and refreshes.
    void Init(const SkeletonData& data);
    const SkeletonData& SkinData() const { return m_SkinData; }
    // Whether the player owns the skin, as of the last refresh.
    bool IsUnlock() const { return m_IsUnlock; }

    void Select();
    void UnSelect();
    bool IsSelected() const;
    void PlayUnlockEffect();
    // Whether the icon takes presses (not while the shop's roulette runs).
    void SetInteractable(bool interactable);

    // Raised when the player picks the icon: (icon, unlock, focusSelected).
    Event<IconSkin*, bool, bool> onSelected;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SelectOnClick();
    void UpdateVisual();

    engine::Ref<engine::Image> m_IconImage;
    engine::Ref<engine::Button> m_SelectBtn;
    engine::Ref<engine::Outline> m_Outline;
    engine::Ref<engine::ParticleRenderer> m_SelectVfx;
    engine::Ref<GameController> m_Controller;
    SkeletonData m_SkinData;
    bool m_IsUnlock = false;
    int m_UnlockId = 0;
};

}  // namespace mightmaze
