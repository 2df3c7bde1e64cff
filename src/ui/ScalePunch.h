// A scale punch on a label or a button, to make a moment felt: the object jumps larger and
// settles back to its resting scale of 1. A punch cut short (its tween killed with the rest, as
// on a retry) still ends at rest.
#pragma once

#include "engine/Component.h"
#include "engine/Tween.h"

namespace mightmaze {

class ScalePunch : public engine::Component {
public:
    float from = 1.4f;
    float duration = 0.35f;

    // Plays the punch from the start, also over one still playing.
    void Play();
    bool isPlaying() const { return m_Playing; }

protected:
    void OnDisable() override { Settle(); }
    void LateUpdate() override;

private:
    void Settle();

    engine::Tween m_Tween;
    bool m_Playing = false;
};

}  // namespace mightmaze
