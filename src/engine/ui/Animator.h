// Named triggers on a UI object. "Hide" plays the closing animation: the object scales and fades
// down (through its CanvasGroup) and stops taking clicks; switching the object on again restores
// it, so a popup shown again looks as it did before it closed.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Animator : public Component {
public:
    float hideDuration = 0.25f;
    // The scale the closing animation ends at, as a fraction of the shown scale.
    float hideScale = 0.5f;
    Ease hideEase = Ease::InBack;

    // Plays the trigger's animation; an unknown trigger is logged and ignored.
    void SetTrigger(std::string_view name);
    // Adds (or replaces) a trigger of this object's own.
    void SetTriggerAction(std::string name, std::function<void()> action);
    // The closing animation was triggered and has not been undone by switching the object on.
    bool isClosing() const { return m_Closing; }
    // The closing animation has played to its end.
    bool isClosed() const {
        return m_Closing && !m_ScaleTween.IsActive() && !m_FadeTween.IsActive();
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayHide();
    void Restore();

    std::map<std::string, std::function<void()>, std::less<>> m_Triggers;
    Ref<CanvasGroup> m_Group;
    Tween m_ScaleTween;
    Tween m_FadeTween;
    // The look before the close began, put back when the object is switched on again.
    Vec3 m_ShownScale{1.0f, 1.0f, 1.0f};
    float m_ShownAlpha = 1.0f;
    bool m_ShownInteractable = true;
    bool m_Closing = false;
};

}  // namespace engine
