// What the desktop's house ads look like in the game's window: a full-screen overlay with its own
// art and a close button for an interstitial, rewarded or app-open ad (the game paused under it),
// and the banner strip and medium rectangle where the ad manager put them. The views read the
// house ads each frame; the overlay's close button closes the ad as a phone's would.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Result.h"
#include "engine/ui/Image.h"
#include "engine/ui/PartBinder.h"
#include "engine/ui/Text.h"

namespace engine {
class Engine;
}  // namespace engine

namespace mightmaze::app {

class PlatformServices;

class HouseAdViews : public engine::Component {
public:
    // Finds its parts by the names they were built with.
    void BindParts(engine::PartBinder& parts);
    void SetServices(PlatformServices& services) { m_Services = &services; }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void PlaceBanner();
    void PlaceMrec();

    engine::Ref<engine::GameObject> m_Overlay;
    engine::Ref<engine::Text> m_Title;
    engine::Ref<engine::Text> m_Countdown;
    engine::Ref<engine::GameObject> m_CloseButton;
    engine::Ref<engine::Image> m_Banner;
    engine::Ref<engine::Image> m_Mrec;
    PlatformServices* m_Services = nullptr;
    // Whether this view holds the game's clock: while a full-screen ad is on screen.
    bool m_HoldsClock = false;
};

// Builds the views on a canvas of their own, above the game's, and returns their component; an
// error names the parts it could not find.
engine::Result<HouseAdViews*> BuildHouseAdViews(engine::Engine& engine, PlatformServices& services);

}  // namespace mightmaze::app
