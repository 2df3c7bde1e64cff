/*
 * Runs a view's delayed appearance and disappearance and makes room for an ad shown with it. The
 * Show and Hide overloads here end in Schedule, which ties a held step to a delayed call on the
 * popup's object, so Cancel and OnDestroy can drop it by killing that object's tweens. While the
 * popup's own ad is up, LateUpdate keeps it at the point GetMrecPoint gives and has PlaceCard fit
 * the card below it; once the ad is gone, the same path puts the card back.
 */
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
    // The callback and the listeners run before the object is switched on or off. The qualified
    // BaseUI calls bypass an override in a derived popup.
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

// Tweens are killed by the object they belong to, so the whole tree is walked to reach those of
// the child widgets.
void KillTweensUnder(engine::TweenManager& tweens, const engine::Transform& at) {
    tweens.Kill(at.gameObject());
    for (size_t i = 0; i < at.childCount(); ++i) {
        KillTweensUnder(tweens, *at.GetChild(i));
    }
}

}  // namespace

void BasePopup::Cancel() {
    // Killed first, so that no pending show can reopen the popup once it is hidden.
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

// On a 1080 by 1920 screen with a 900 by 750 ad, an offset of 100 and a canvas scale of 1.5, x is
// 90 and y is 150 + 585 = 735, within the limit of 1170.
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

// Belongs before the first ad: the card is measured once, and one set later would be placed by the
// old measures.
void BasePopup::SetCard(engine::RectTransform* place, engine::RectTransform* card,
                        float bannerBand) {
    m_CardPlace = place;
    m_Card = card;
    m_BannerBand = bannerBand;
}

void BasePopup::LateUpdate() {
    AdsManager* ads = AdsManager::Instance;
    const bool adShown = m_ShowsMrec && ads != nullptr && ads->IsMrecShow() && ads->mrecVisible();
    float adHeight = 0.0f;
    if (adShown) {
        const engine::Vec2 point = GetMrecPoint();
        if (point != ads->tally().mrecPosition) {
            ads->ShowMRec(point);
        }
        const engine::Canvas* canvas = engine::Canvas::Of(*gameObject());
        const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
        adHeight = ads->GetMRecScreenSize().y / std::max(scale, 1e-3f);
    }
    PlaceCard(adHeight);
}

void BasePopup::PlaceCard(float adHeight) {
    engine::RectTransform* place = m_CardPlace.Get();
    engine::RectTransform* card = m_Card.Get();
    const engine::Canvas* canvas = engine::Canvas::Of(*gameObject());
    // m_CardPlacedFor starts at 0, so a popup that has shown no ad returns here and its card is
    // neither measured nor moved.
    if (place == nullptr || card == nullptr || canvas == nullptr || adHeight == m_CardPlacedFor) {
        return;
    }
    if (!m_CardMeasured) {
        // In the card's own units, so that an entrance scaling it does not change the measure.
        m_CardMeasured = true;
        m_CardHome = card->anchoredPosition;
        const engine::Rect own = card->canvasRect();
        m_CardTop = card->InverseTransformPoint(own.max).y;
        m_CardBottom = card->InverseTransformPoint(own.min).y;
        const engine::Transform* at = card->transform();
        for (size_t i = 0; i < at->childCount(); ++i) {
            const auto* part = at->GetChild(i)->gameObject()->GetComponent<engine::RectTransform>();
            if (part == nullptr || !part->gameObject()->activeSelf()) {
                continue;
            }
            const engine::Rect rect = part->canvasRect();
            m_CardTop = std::max(m_CardTop, card->InverseTransformPoint(rect.max).y);
            m_CardBottom = std::min(m_CardBottom, card->InverseTransformPoint(rect.min).y);
        }
    }
    m_CardPlacedFor = adHeight;
    // A small gap between the ad's lower edge and the card's title.
    constexpr float kGap = 16.0f;
    const float half = canvas->size().y * 0.5f;
    const float ceiling = half - adHeight - (adHeight > 0.0f ? kGap : 0.0f);
    const float floor = -half + m_BannerBand;
    // The place scales about the screen's centre: the card's top lands at
    // shift + scale * (home + top).
    float shift = 0.0f;
    float scale = 1.0f;
    // With half = 960, an ad of 375 and a band of 150, the ceiling is 569 and the floor -810. A
    // card at home 0 reaching from -700 to 700 gets scale 1379 / 1400 = 0.985 and shift 569 -
    // 689.5 = -120.5, so its top lands on 569 and its bottom on -810. The lower bounds of 1 and
    // 0.1 prevent a division by zero and a vanished card.
    if (m_CardHome.y + m_CardTop > ceiling) {
        const float reach = m_CardTop - m_CardBottom;
        scale = std::clamp((ceiling - floor) / std::max(reach, 1.0f), 0.1f, 1.0f);
        shift = ceiling - scale * (m_CardHome.y + m_CardTop);
    }
    place->anchoredPosition = engine::Vec2{0.0f, shift};
    place->transform()->SetLocalScale(engine::Vec3{scale, scale, 1.0f});
}

// Unlike Cancel, this kills only the tweens of the popup's own object, a pending show or hide
// among them.
void BasePopup::OnDestroy() {
    engine().tweens().Kill(gameObject());
}

}  // namespace mightmaze
