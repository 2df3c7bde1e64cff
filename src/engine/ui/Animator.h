// Named triggers on a UI object, and its entrance. Each time the object is switched on it fades
// up while its body (a popup's card: the dim around it covers the screen from the first frame)
// scales up to its resting look; the entrance runs on the unscaled clock, so that it also plays
// while the game's time stands still under an ad or the offline blocker, and the object takes
// clicks all the while, as at rest. "Hide" plays the closing animation: the object scales and
// fades down (through its CanvasGroup) and stops taking clicks; switching the object on again
// restores it, so a popup shown again comes back as it was before it closed.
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
    float showDuration = 0.2f;
    // The scale the entrance starts the body from, as a fraction of its resting scale.
    float showScale = 0.8f;
    Ease showEase = Ease::OutBack;
    // The part that scales in the entrance, under the object (none: the object itself). An
    // entrance already playing ends first, on the old body.
    void SetEntranceBody(GameObject* body);

    // Plays the trigger's animation; an unknown trigger is logged and ignored.
    void SetTrigger(std::string_view name);
    // Adds (or replaces) a trigger of this object's own.
    void SetTriggerAction(std::string name, std::function<void()> action);
    // The closing animation was triggered and has not been undone by switching the object on.
    bool isClosing() const { return m_Closing; }
    // The entrance is playing.
    bool isEntering() const { return m_Entering; }
    // The closing animation has played to its end.
    bool isClosed() const {
        return m_Closing && !m_ScaleTween.IsActive() && !m_FadeTween.IsActive();
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // An entrance cut short from outside (its tween killed) lands on the resting look.
    void LateUpdate() override;

private:
    void PlayShow();
    void PlayHide();
    // Puts the resting look back and stops any animation.
    void Restore();
    // The entrance's body, or the object itself.
    Transform& Body() const;

    std::map<std::string, std::function<void()>, std::less<>> m_Triggers;
    Ref<CanvasGroup> m_Group;
    Tween m_ScaleTween;
    Tween m_FadeTween;
    Tween m_EnterTween;
    Ref<GameObject> m_Body;
    // The body's resting scale, which the entrance ends on.
    Vec3 m_BodyScale{1.0f, 1.0f, 1.0f};
    // The look before the close began, put back when the object is switched on again.
    Vec3 m_ShownScale{1.0f, 1.0f, 1.0f};
    float m_ShownAlpha = 1.0f;
    bool m_ShownInteractable = true;
    bool m_Closing = false;
    bool m_Entering = false;
};

}  // namespace engine
