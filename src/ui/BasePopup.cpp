#include "ui/BasePopup.h"

#include "ads/AdsManager.h"
#include "engine/Engine.h"

#include <utility>

namespace mightmaze {

void BasePopup::Show(float delay) {
    engine::Ref<BasePopup> self(this);
    engine().tweens().DelayedCall(
        delay,
        [self]() {
            if (BasePopup* popup = self.Get()) {
                popup->BaseUI::Show();
            }
        },
        gameObject());
}

void BasePopup::Show(float delay, Action callback) {
    engine::Ref<BasePopup> self(this);
    engine().tweens().DelayedCall(
        delay,
        [self, callback = std::move(callback)]() {
            if (callback) {
                callback();
            }
            if (BasePopup* popup = self.Get()) {
                popup->BaseUI::Show();
            }
        },
        gameObject());
}

void BasePopup::Hide(float delay) {
    TriggerHide();
    engine::Ref<BasePopup> self(this);
    engine().tweens().DelayedCall(
        delay,
        [self]() {
            if (BasePopup* popup = self.Get()) {
                popup->onHided.Invoke();
            }
            if (BasePopup* popup = self.Get()) {
                popup->BaseUI::Hide();
            }
        },
        gameObject());
}

void BasePopup::Hide(float delay, Action callback) {
    TriggerHide();
    engine::Ref<BasePopup> self(this);
    engine().tweens().DelayedCall(
        delay,
        [self, callback = std::move(callback)]() {
            if (callback) {
                callback();
            }
            if (BasePopup* popup = self.Get()) {
                popup->BaseUI::Hide();
            }
        },
        gameObject());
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
    return engine::Vec2{(static_cast<float>(screen.width) - mrec.x) * 0.5f,
                        m_MrecOffset + (static_cast<float>(screen.height) - mrec.y) * 0.5f};
}

void BasePopup::OnDestroy() {
    engine().tweens().Kill(gameObject());
}

}  // namespace mightmaze
