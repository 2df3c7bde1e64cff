#include "ui/BasePopup.h"

#include "ads/AdsManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <utility>

namespace mightmaze {

void BasePopup::Show(float delay) {
    Schedule(delay, nullptr, true, false);
}

void BasePopup::Show(float delay, Action callback) {
    Schedule(delay, std::move(callback), true, false);
}

void BasePopup::Hide(float delay) {
    TriggerHide();
    Schedule(delay, nullptr, false, true);
}

void BasePopup::Hide(float delay, Action callback) {
    TriggerHide();
    Schedule(delay, std::move(callback), false, false);
}

void BasePopup::Schedule(float delay, Action callback, bool show, bool notifyHided) {
    // Held by the popup, so the step dies with it and its work never runs once it has gone; the
    // delayed call that ends it is killed by a retry (every tween), Cancel and the popup's end.
    const engine::HeldStep step =
        engine().heldSteps().Hold(name() + (show ? ": show" : ": hide"), this);
    step.OnDone([this, callback = std::move(callback), show, notifyHided] {
        if (callback) {
            callback();
        }
        if (notifyHided) {
            onHided.Invoke();
        }
        if (show) {
            BaseUI::Show();
        } else {
            BaseUI::Hide();
        }
    });
    engine().tweens().DelayedCall(delay, step, gameObject());
}

namespace {

void KillTweensUnder(engine::TweenManager& tweens, const engine::Transform& at) {
    tweens.Kill(at.gameObject());
    for (size_t i = 0; i < at.childCount(); ++i) {
        KillTweensUnder(tweens, *at.GetChild(i));
    }
}

}  // namespace

void BasePopup::Cancel() {
    KillTweensUnder(engine().tweens(), *transform());
    if (m_ShowsMrec) {
        HideMrec();
    }
    BaseUI::Hide();
}

void BasePopup::TriggerHide() {
    if (engine::Animator* animator = m_Animator.Get()) {
        animator->SetTrigger("Hide");
    }
}

engine::Vec2 BasePopup::GetMrecPoint() const {
    const engine::Vec2 mrec = AdsManager::Instance != nullptr
                                  ? AdsManager::Instance->GetMRecScreenSize()
                                  : engine::Vec2{};
    const engine::ScreenInfo screen = engine().screen();
    const engine::Canvas* canvas = engine::Canvas::Of(*gameObject());
    const float offset = m_MrecOffset * (canvas != nullptr ? canvas->scaleFactor() : 1.0f);
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);
    // An ad larger than the screen keeps its top left corner on it.
    return engine::Vec2{
        std::max(0.0f, (width - mrec.x) * 0.5f),
        std::clamp(offset + (height - mrec.y) * 0.5f, 0.0f, std::max(0.0f, height - mrec.y))};
}

void BasePopup::ShowMrec(engine::Vec2 point) {
    if (AdsManager::Instance != nullptr) {
        m_ShowsMrec = true;
        AdsManager::Instance->ShowMRec(point);
    }
}

void BasePopup::HideMrec() {
    m_ShowsMrec = false;
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->HideMRec();
    }
}

void BasePopup::OnDestroy() {
    engine().tweens().Kill(gameObject());
}

}  // namespace mightmaze
