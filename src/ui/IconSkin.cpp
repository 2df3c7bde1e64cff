/*
 * Draws one skin entry and reports presses on it. Init stores the entry and picks its sprite by
 * asking DataManager whether the skin is unlocked, and the same refresh runs again when the
 * controller raises onUnlockNewSkin. A press leaves the outline alone: it passes through
 * ShowInterstitial to onSelected, and the outline changes only through Select and UnSelect.
 */
#include "ui/IconSkin.h"

#include "core/DataManager.h"
#include "core/GameController.h"
#include "ui/BaseUI.h"

namespace mightmaze {

namespace {

// The shop's icon selection has a capping interval of its own.
constexpr int kSelectCapping = 2;

}  // namespace

void IconSkin::BindParts(engine::PartBinder& parts) {
    parts.Bind(m_IconImage, "m_IconImage");
    parts.Bind(m_SelectBtn, "");
    parts.Bind(m_Outline, "");
    parts.Bind(m_SelectVfx, "");
}

void IconSkin::Awake() {
    m_Controller = GameController::Instance;
    if (m_SelectBtn) {
        m_SelectBtn->AddListener([this]() { SelectOnClick(); });
    }
    if (GameController* controller = m_Controller.Get()) {
        // The handler captures this icon, so its id is kept for OnDestroy to remove it; otherwise
        // a later unlock would call into a destroyed icon.
        m_UnlockId = controller->onUnlockNewSkin.Add([this]() { UpdateVisual(); });
    }
    UnSelect();
}

void IconSkin::OnDestroy() {
    if (GameController* controller = m_Controller.Get()) {
        controller->onUnlockNewSkin.Remove(m_UnlockId);
    }
}

void IconSkin::Init(const SkeletonData& data) {
    m_SkinData = data;
    UpdateVisual();
}

void IconSkin::UpdateVisual() {
    m_IsUnlock = DataManager::CheckSkinUnlocked(m_SkinData.skin, m_SkinData.type);
    if (m_IconImage) {
        m_IconImage->sprite = m_IsUnlock ? m_SkinData.colorIcon : m_SkinData.grayIcon;
    }
}

void IconSkin::Select() {
    if (m_Outline) {
        m_Outline->SetEnabled(true);
    }
}

void IconSkin::UnSelect() {
    if (m_Outline) {
        m_Outline->SetEnabled(false);
    }
}

// The outline is the only record of selection, so an icon without one reads as unselected even
// after Select.
bool IconSkin::IsSelected() const {
    return m_Outline && m_Outline->enabled();
}

void IconSkin::PlayUnlockEffect() {
    if (m_SelectVfx) {
        m_SelectVfx->Play();
    }
}

void IconSkin::SetInteractable(bool interactable) {
    if (m_SelectBtn) {
        m_SelectBtn->SetInteractable(interactable);
    }
}

void IconSkin::SelectOnClick() {
    BaseUI::ShowInterstitial(
        *this, [this]() { onSelected.Invoke(this, false, false); }, kSelectCapping);
}

}  // namespace mightmaze
