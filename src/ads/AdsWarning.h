// The countdown banner of the looped interstitial: it slides in when a looped ad is about to
// show, counts "Ads start after : 3s" down to 0 and slides out again.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace mightmaze {

class AdsWarning : public engine::Component {
public:
    // Scene settings: the label, the shown and hidden anchored positions, the slide's length.
    void Configure(engine::Text* tmpContent, engine::Vec3 posShow, engine::Vec3 posHide,
                   float time);

    void Show();
    void Hide();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void MoveTo(engine::Vec3 position);
    engine::Routine Countdown();

    engine::Text* _tmpContent = nullptr;
    engine::Vec3 _posShow;
    engine::Vec3 _posHide;
    float _time = 0.3f;
    engine::RectTransform* _rect = nullptr;
    engine::Tween _move;
    int _subscription = 0;
};

}  // namespace mightmaze
