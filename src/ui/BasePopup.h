// A view that appears and disappears after a delay, on the shared timer of the tweens: the
// delayed step never runs inside the call that schedules it, even for a delay of 0. A hide sets
// the animator's "Hide" trigger at once, so the closing animation plays during the delay.
#pragma once

#include "core/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "ui/BaseUI.h"

#include <functional>

namespace mightmaze {

class BasePopup : public BaseUI {
public:
    using Action = std::function<void()>;
    using BaseUI::Hide;
    using BaseUI::Show;

    // After `delay` seconds the popup becomes active.
    virtual void Show(float delay);
    // After `delay` seconds `callback` runs (when given), then the popup becomes active.
    virtual void Show(float delay, Action callback);
    // After `delay` seconds the hide listeners are notified, then the popup becomes inactive.
    virtual void Hide(float delay);
    // After `delay` seconds `callback` runs (when given), then the popup becomes inactive; the
    // hide listeners are not notified.
    virtual void Hide(float delay, Action callback);

    // Closes the popup at once: its pending show or hide and every tween of its widgets are
    // dropped, without their callbacks or the hide listeners. The medium-rectangle ad the popup
    // showed goes with it.
    void Cancel();

    // Configured by the scene: the closing animation (may be none) and the vertical offset of
    // the medium-rectangle ad under the popup, in units of the popup's canvas (the layout's own
    // units, so that the ad lands at the same place of the layout on every screen).
    void SetAnimator(engine::Animator* animator) { m_Animator = animator; }
    float m_MrecOffset = 0.0f;
    // Configured by the scene: the popup's card, the place that holds it (stretched over the
    // popup) and the band at the screen's foot that the banner takes. While the popup's
    // medium-rectangle ad shows, the place moves the card down out of the ad's way (and shrinks
    // it when the screen is too short for both), keeping clear of the band. The card itself is
    // left to the entrance, which scales it.
    void SetCard(engine::RectTransform* place, engine::RectTransform* card, float bannerBand);

    // The hide listeners.
    Event<> onHided;

protected:
    // A popup closed by one of its buttons hides after this delay, so that the press is seen.
    static constexpr float kCloseDelay = 0.5f;

    // Where the medium-rectangle ad goes under the popup, in screen pixels: centred, moved
    // vertically by the offset (scaled to the screen as the canvas is), and kept on the screen.
    engine::Vec2 GetMrecPoint() const;
    // Shows the medium-rectangle ad at `point` and remembers that this popup showed it, so that
    // a cancel takes it away again.
    void ShowMrec(engine::Vec2 point);
    // Hides the medium-rectangle ad and forgets it was shown (a button of the popup was used).
    void HideMrec();

    // The ad follows the screen (a resized window moves the popup's point) and the card makes
    // room for it.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Moves the card's place so that the card leaves `adHeight` canvas units at the top of the
    // screen free.
    void PlaceCard(float adHeight);

    void TriggerHide();
    // After `delay` seconds: `callback` (when given), the hide listeners (when asked), then the
    // popup's object switched on or off.
    void Schedule(float delay, Action callback, bool show, bool notifyHided);

    engine::Ref<engine::Animator> m_Animator;
    bool m_ShowsMrec = false;

    engine::Ref<engine::RectTransform> m_CardPlace;
    engine::Ref<engine::RectTransform> m_Card;
    float m_BannerBand = 0.0f;
    // The card's own place, and how far its parts (the ribbon over it) reach above and below
    // its pivot, in its units; measured on the first frame it is placed.
    bool m_CardMeasured = false;
    engine::Vec2 m_CardHome{};
    float m_CardTop = 0.0f;
    float m_CardBottom = 0.0f;
    // The ad height the card was last placed for: it moves only when that changes.
    float m_CardPlacedFor = 0.0f;
};

}  // namespace mightmaze
