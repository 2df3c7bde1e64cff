// The offline blocker: while the phone reports no network, and the remote switch
// `offline_play_on_off` asks for it, a full-screen layout covers the game, keeps the medium
// rectangle ad off the screen and offers the Wi-Fi settings. When a network returns it goes
// away by itself and the ad manager loads its ads again.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PartBinder.h"

namespace engine {
class GameObject;
}

namespace mightmaze {

namespace platform {
class INetworkReachability;
class IPhoneBridge;
}  // namespace platform

class PanelNoInternet : public engine::Component {
public:
    // Finds its content and its button by the names the scene built them with.
    void BindParts(engine::PartBinder& parts);
    // The reachability and the bridge (either may be none), which must outlive the panel.
    void SetServices(const platform::INetworkReachability* reachability,
                     platform::IPhoneBridge* bridge);

    // Puts the blocker up, takes the medium rectangle off the screen and pauses a level in play.
    void OnShow();
    // Takes the blocker down, resumes the level it paused, asks the ad manager to start again
    // and load, and brings the medium rectangle back when it is meant to be shown.
    void OnHide();

    // The blocker is up.
    bool isShow = false;

protected:
    void Awake() override;
    void Update() override;

private:
    // Opens the phone's Wi-Fi settings; every handle is released on every path, and the blocker
    // stays up whatever happens.
    void OpenWifiSettings();
    // Stops a level in play and holds a boss fight's clock, on the way in and whenever something
    // under the blocker resumes play.
    void HoldPlay();

    engine::Ref<engine::GameObject> _content;
    engine::Ref<engine::Button> btnOk;
    const platform::INetworkReachability* m_Reachability = nullptr;
    platform::IPhoneBridge* m_Bridge = nullptr;
    // The blocker paused a level in play and resumes it when it goes.
    bool m_PausedPlay = false;
    // The blocker holds the clock of the boss fight it stopped.
    bool m_HeldFight = false;
};

}  // namespace mightmaze
