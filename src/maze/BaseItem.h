// The base of the item-like room contents (power items, chests, dragon balls, traps): shows a
// power label while the player is near, is taken when the player walks in, and hides itself
// half a second after.
#pragma once

#include "core/Power.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"
#include "maze/IInteractable.h"
#include "maze/IRoomSlot.h"
#include "maze/SlotData.h"

#include <string>

namespace mightmaze {

class BaseItem : public engine::Component, public IRoomSlot, public IInteractable {
public:
    static constexpr float kHideDelay = 0.5f;

    // Configured on the template: the kind (it must agree with the class) and the label.
    void ConfigureItem(SlotType type, engine::TextRenderer* powerTxt);

    SlotType Type() const { return m_Type; }
    const SlotData& Data() const override { return m_Data; }
    bool IsClaimed() const override { return m_IsClaimed; }
    bool HasEnemy() const override { return m_HasEnemy; }
    engine::TextRenderer* PowerTxt() const { return m_PowerTxt.Get(); }

    // Takes the data, writes and hides the label, and puts every renderer but the "Vfx" ones on
    // the layer "Character" at `order`.
    void Init(const SlotData& data, int order) override;
    // Rewrites the label from the power and shows or hides it.
    void DisplayPower(bool isShowed) override;
    // Unclaimed, shown again, label hidden.
    void Reset() override;
    // Every take begins here (subclasses call it first): the object hides itself half a second
    // later.
    void Interact(PlayerController& player) override;

protected:
    void OnDestroy() override;

    // The label's text for the current power.
    virtual std::string LabelText() const = 0;
    void SetClaimed() { m_IsClaimed = true; }

    Power m_Power;

private:
    SlotType m_Type = SlotType::Item;
    engine::Ref<engine::TextRenderer> m_PowerTxt;
    SlotData m_Data;
    bool m_IsClaimed = false;
    bool m_HasEnemy = false;
    // The pending hide, cancelled by a retry so that it cannot hide the object put back.
    engine::Tween m_HideCall;
};

}  // namespace mightmaze
