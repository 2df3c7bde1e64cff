// Put on a screen that carries the banner: the banner shows while the screen is on and hides
// when it goes.
#pragma once

#include "engine/Component.h"

namespace mightmaze {

class BannerAdsLoader : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace mightmaze
