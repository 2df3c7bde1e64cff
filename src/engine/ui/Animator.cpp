/*
 * Runs actions stored under trigger names, with a built-in close for "Hide" that shrinks and fades
 * the object when no action has that name. The close first saves the scale, alpha and interactable
 * flag. Enabling or disabling the object stops the tweens and puts the saved values back.
 */
#include "engine/ui/Animator.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Animator::SetTrigger(std::string_view name) {
    if (name == "Hide" && m_Triggers.find(name) == m_Triggers.end()) {
        PlayHide();
        return;
    }
    const auto it = m_Triggers.find(name);
    if (it == m_Triggers.end()) {
        spdlog::warn("Animator on \"{}\": no trigger \"{}\"", this->name(), name);
        return;
    }
    // An empty action still counts as registered: no warning is logged, and for "Hide" it replaces
    // the built-in close.
    if (it->second) {
        it->second();
    }
}

void Animator::SetTriggerAction(std::string name, std::function<void()> action) {
    m_Triggers[std::move(name)] = std::move(action);
}

void Animator::Awake() {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    m_Group = group != nullptr ? group : gameObject()->AddComponent<CanvasGroup>();
}

void Animator::OnEnable() {
    Restore();
}

void Animator::OnDisable() {
    // A close still running would otherwise go on shrinking the object after it is shown again.
    Restore();
}

void Animator::PlayHide() {
    CanvasGroup* shownGroup = m_Group.Get();
    // A repeated Hide keeps the first saved values; saving again would record a half-shrunk scale
    // as the shown one.
    if (!m_Closing) {
        m_ShownScale = transform()->localScale();
        m_ShownAlpha = shownGroup != nullptr ? shownGroup->alpha : 1.0f;
        m_ShownInteractable = shownGroup == nullptr || shownGroup->interactable;
    }
    m_ScaleTween.Kill();
    m_FadeTween.Kill();
    m_Closing = true;
    // A closing popup still covers what is beneath it but takes no more clicks.
    if (shownGroup != nullptr) {
        shownGroup->interactable = false;
    }
    TweenManager& tweens = engine().tweens();
    const Vec3 to{m_ShownScale.x * hideScale, m_ShownScale.y * hideScale, m_ShownScale.z};
    m_ScaleTween = tweens.Scale(*transform(), to, hideDuration).SetEase(hideEase);
    // The tween's callbacks hold a Ref and test it on every call, since the group may be gone by
    // then.
    const Ref<CanvasGroup> group = m_Group;
    m_FadeTween = tweens
                      .To([group] { return group ? group->alpha : 0.0f; },
                          [group](float alpha) {
                              if (CanvasGroup* target = group.Get()) {
                                  target->alpha = alpha;
                              }
                          },
                          0.0f, hideDuration)
                      .SetTarget(gameObject())
                      .SetEase(Ease::Linear);
}

void Animator::Restore() {
    m_ScaleTween.Kill();
    m_FadeTween.Kill();
    // The flag stays set after the tweens finish, so a completed close is undone too; without a
    // close, nothing has been saved to put back.
    if (!m_Closing) {
        return;
    }
    m_Closing = false;
    transform()->SetLocalScale(m_ShownScale);
    if (CanvasGroup* group = m_Group.Get()) {
        group->alpha = m_ShownAlpha;
        group->interactable = m_ShownInteractable;
    }
}

}  // namespace engine
