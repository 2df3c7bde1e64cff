/*
 * Carries the shared life of a room item: Init fills it from slot data, Interact schedules its
 * hiding, and Reset puts it back for another try. The pending hide is the state that ties these
 * together, so each step that makes it obsolete kills it.
 */
#include "maze/BaseItem.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "presentation/SortingLayers.h"

namespace mightmaze {

void BaseItem::ConfigureItem(SlotType type, engine::TextRenderer* powerTxt) {
    m_Type = type;
    m_PowerTxt = powerTxt;
}

void BaseItem::Init(const SlotData& data, int order) {
    m_Data = data;
    m_IsClaimed = false;
    m_HasEnemy = false;
    m_Power = data.power;
    DisplayPower(false);
    for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
        if (renderer->gameObject()->CompareTag(kVfxTag)) {
            continue;
        }
        renderer->SetSortingLayerName(std::string(kCharacterLayer));
        renderer->SetSortingOrder(order);
    }
}

void BaseItem::DisplayPower(bool isShowed) {
    if (engine::TextRenderer* label = m_PowerTxt.Get()) {
        // The text is rewritten even when hiding, so it follows m_Power.
        label->text = LabelText();
        label->gameObject()->SetActive(isShowed);
    }
}

void BaseItem::Reset() {
    m_HideCall.Kill();
    m_IsClaimed = false;
    gameObject()->SetActive(true);
    DisplayPower(false);
}

void BaseItem::Interact(PlayerController& player) {
    (void)player;
    // Replaces an earlier pending hide, so a repeated take restarts the delay.
    m_HideCall.Kill();
    m_HideCall = engine().tweens().DelayedCall(
        kHideDelay, [this] { gameObject()->SetActive(false); }, gameObject());
}

void BaseItem::OnDestroy() {
    // The delayed call captures this, so it must not outlive the component.
    m_HideCall.Kill();
}

}  // namespace mightmaze
