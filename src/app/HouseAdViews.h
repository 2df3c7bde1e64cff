// What the desktop's house ads look like in the game's window: a full-screen overlay with its own
// art and a close button for an interstitial, rewarded or app-open ad (the game paused under it),
// and the banner strip and medium rectangle where the ad manager put them. The views read the
// house ads each frame; the overlay's close button closes the ad as a phone's would.
#pragma once

#include "engine/Component.h"

namespace engine {
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace mightmaze::app {

class PlatformServices;

class HouseAdViews : public engine::Component {
public:
    struct Parts {
        engine::GameObject* overlay = nullptr;
        engine::Text* title = nullptr;
        engine::Text* countdown = nullptr;
        engine::GameObject* closeButton = nullptr;
        engine::Image* banner = nullptr;
        engine::Image* mrec = nullptr;
    };

    void Configure(Parts parts, PlatformServices& services);

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void PlaceBanner();
    void PlaceMrec();

    Parts m_Parts;
    PlatformServices* m_Services = nullptr;
    // Whether this view holds the game's clock: while a full-screen ad is on screen.
    bool m_HoldsClock = false;
};

// Builds the views on a canvas of their own, above the game's, and returns their component.
HouseAdViews* BuildHouseAdViews(engine::Engine& engine, PlatformServices& services);

}  // namespace mightmaze::app
