/*
 * Slides a countdown label between two anchored positions. While enabled it listens to
 * AdsManager's event: true shows it and starts the countdown, false slides it out. Both directions
 * go through MoveTo, and a finished countdown slides the label out by itself.
 */
#include "ads/AdsWarning.h"

#include "ads/AdsManager.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace mightmaze {

void AdsWarning::Configure(engine::Text* tmpContent, engine::Vec3 posShow, engine::Vec3 posHide,
                           float time) {
    _tmpContent = tmpContent;
    _posShow = posShow;
    _posHide = posHide;
    _time = time;
}

void AdsWarning::Awake() {
    _rect = GetComponent<engine::RectTransform>();
}

void AdsWarning::OnEnable() {
    _subscription = AdsManager::OnPrepareShowLoopIntersAds.Add(
        [self = engine::Ref(this)](bool show) {
            AdsWarning* warning = self.Get();
            if (warning == nullptr) {
                return;
            }
            if (show) {
                warning->Show();
            } else {
                warning->MoveTo(warning->_posHide);
            }
        });
}

void AdsWarning::OnDisable() {
    AdsManager::OnPrepareShowLoopIntersAds.Remove(_subscription);
    _subscription = 0;
}

void AdsWarning::Show() {
    MoveTo(_posShow);
    // Ends the countdown of an earlier Show, so that two of them never write the label in turn.
    StopAllCoroutines();
    StartCoroutine(Countdown());
}

void AdsWarning::Hide() {
    MoveTo(_posHide);
}

void AdsWarning::MoveTo(engine::Vec3 position) {
    if (_rect == nullptr) {
        return;
    }
    // The slide under way is killed first, or two tweens would write the same anchoredPosition.
    _move.Kill();
    engine::RectTransform* rect = _rect;
    _move = engine()
                .tweens()
                .To([rect] { return rect->anchoredPosition; },
                    [rect](engine::Vec2 value) { rect->anchoredPosition = value; },
                    engine::Vec2{position.x, position.y}, _time)
                .SetTarget(gameObject());
}

engine::Routine AdsWarning::Countdown() {
    // Four texts, 3 down to 0, each held for one second, so the banner starts to leave about four
    // seconds after Show.
    for (int i = 3; i >= 0; --i) {
        if (_tmpContent != nullptr) {
            _tmpContent->text = fmt::format("Ads start after : {}s", i);
        }
        co_await engine::WaitForSeconds{1.0f};
    }
    MoveTo(_posHide);
}

}  // namespace mightmaze
