/*
 * Plays an object's entrance and closing animations and runs named trigger actions. Switching the
 * object on puts back any saved look, then records the resting scale and alpha and tweens up to
 * them; the built-in hide records the look again and tweens scale and alpha down. The entering and
 * closing flags say which saved values are in use, and Restore relies on them to undo the
 * animation that was running.
 */
#include "engine/ui/Animator.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Animator::SetTrigger(std::string_view name) {
    // The built-in close runs only while no action is registered under "Hide"; a registered one
    // replaces it, even an empty one, which then does nothing.
    if (name == "Hide" && m_Triggers.find(name) == m_Triggers.end()) {
        PlayHide();
        return;
    }
    const auto it = m_Triggers.find(name);
    if (it == m_Triggers.end()) {
        spdlog::warn("Animator on \"{}\": no trigger \"{}\"", this->name(), name);
        return;
    }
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
    // Restore has to come first: PlayShow records the current scale and alpha as the resting look,
    // so leftovers of a close would become the look to return to.
    Restore();
    PlayShow();
}

void Animator::OnDisable() {
    // A close still running would otherwise go on shrinking the object after it is shown again.
    Restore();
}

void Animator::LateUpdate() {
    if (m_Entering && !m_EnterTween.IsActive()) {
        Restore();
    }
}

void Animator::SetEntranceBody(GameObject* body) {
    // Body() resolves through m_Body and m_BodyScale belongs to the old body, so the old scale has
    // to be put back before the reference changes.
    if (m_Entering) {
        Restore();
    }
    m_Body = body;
}

Transform& Animator::Body() const {
    GameObject* body = m_Body.Get();
    return body != nullptr ? *body->transform() : *transform();
}

void Animator::PlayShow() {
    if (showDuration <= 0.0f) {
        return;
    }
    m_BodyScale = Body().localScale();
    if (CanvasGroup* group = m_Group.Get()) {
        m_ShownAlpha = group->alpha;
        group->alpha = 0.0f;
    }
    m_Entering = true;
    // One tween drives both, so that the scale and the fade end in the same frame.
    const Ref<Animator> self(this);
    const Ease ease = showEase;
    const float from = showScale;
    const auto look = [self, ease, from](float t) {
        Animator* animator = self.Get();
        if (animator == nullptr) {
            return;
        }
        // The tween is linear, so t is plain progress and each property applies its own ease. With
        // showScale 0.8, an eased value of 0 gives 0.8 of the resting scale, 0.5 gives 0.9 and 1
        // gives 1.
        const float grow = from + (1.0f - from) * Evaluate(ease, t);
        const Vec3 rest = animator->m_BodyScale;
        animator->Body().SetLocalScale(Vec3{rest.x * grow, rest.y * grow, rest.z});
        if (CanvasGroup* group = animator->m_Group.Get()) {
            group->alpha = animator->m_ShownAlpha * Evaluate(Ease::OutQuad, t);
        }
    };
    // Applied at once, so that the body is not left at full size until the tween's first step.
    look(0.0f);
    m_EnterTween = engine()
                       .tweens()
                       .To([] { return 0.0f; }, look, 1.0f, showDuration)
                       .SetEase(Ease::Linear)
                       .SetIgnoreTimeScale()
                       .SetTarget(gameObject())
                       .OnComplete([self] {
                           if (Animator* animator = self.Get()) {
                               animator->m_Entering = false;
                           }
                       });
}

void Animator::PlayHide() {
    CanvasGroup* shownGroup = m_Group.Get();
    // A close during the entrance starts from the resting look the entrance was heading for.
    if (m_Entering) {
        m_EnterTween.Kill();
        m_Entering = false;
        Body().SetLocalScale(m_BodyScale);
        if (shownGroup != nullptr) {
            shownGroup->alpha = m_ShownAlpha;
        }
    }
    // A second hide during a close keeps the values saved by the first; saving again would record
    // a half-shrunk, half-faded object as the resting look.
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
    m_EnterTween.Kill();
    // At rest the saved values may be out of date, so nothing is written back over a scale or
    // alpha set since.
    if (!m_Closing && !m_Entering) {
        return;
    }
    if (m_Entering) {
        Body().SetLocalScale(m_BodyScale);
    }
    if (m_Closing) {
        transform()->SetLocalScale(m_ShownScale);
    }
    m_Closing = false;
    m_Entering = false;
    if (CanvasGroup* group = m_Group.Get()) {
        group->alpha = m_ShownAlpha;
        group->interactable = m_ShownInteractable;
    }
}

}  // namespace engine
