// A word or number that pops up on the canvas and rises as it fades: the "x2" of a doubled power,
// the damage a blow of a boss fight dealt. It runs on its own frames rather than on tweens, so
// that nothing that stops tweens (a retry) can leave it standing half way.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace mightmaze {

class FloatingText : public engine::Component {
public:
    // Canvas units it rises over its life, seconds it lives, and the scale it pops in from.
    float rise = 150.0f;
    float duration = 0.9f;
    float popScale = 1.8f;

    // Configured by the scene: the label it shows.
    void SetText(engine::Text* text);

    // Shows `words` at `at` (canvas units from the canvas centre) and starts its rise.
    void Play(engine::Vec2 at, std::string words);
    // Seconds since it was played (it switches itself off at `duration`).
    float age() const { return m_Age; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Pose();

    engine::Ref<engine::Text> m_Text;
    engine::Ref<engine::RectTransform> m_Rect;
    engine::Vec2 m_From{};
    float m_Alpha = 1.0f;
    float m_Age = 0.0f;
};

}  // namespace mightmaze
