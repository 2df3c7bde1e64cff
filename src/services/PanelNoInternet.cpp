#include "services/PanelNoInternet.h"

#include "ads/AdsManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/INetworkReachability.h"
#include "platform/IPhoneBridge.h"
#include "platform/PhoneClasses.h"
#include "services/RemoteConfigControl.h"

namespace mightmaze {

void PanelNoInternet::BindParts(engine::PartBinder& parts) {
    parts.Bind(_content, "_content");
    parts.Bind(btnOk, "_content/btnOk");
}

void PanelNoInternet::SetServices(const platform::INetworkReachability* reachability,
                                  platform::IPhoneBridge* bridge) {
    m_Reachability = reachability;
    m_Bridge = bridge;
}

// The listener holds a Ref and checks it on each click instead of keeping a raw `this`, so a click
// that finds the panel gone does nothing.
void PanelNoInternet::Awake() {
    if (engine::Button* ok = btnOk.Get()) {
        engine::Ref<PanelNoInternet> self(this);
        ok->AddListener([self] {
            if (PanelNoInternet* panel = self.Get()) {
                panel->OpenWifiSettings();
            }
        });
    }
}

void PanelNoInternet::Update() {
    if (m_Reachability == nullptr) {
        return;
    }
    const platform::NetworkReachability reachability = m_Reachability->Reachability();
    if (isShow) {
        if (reachability != platform::NetworkReachability::NotReachable) {
            OnHide();
        } else {
            // Play resumed under the blocker (a revive paid while the network went) stops again
            // at once.
            HoldPlay();
        }
        return;
    }
    // The switch is read only on the way in: turning it off does not take a blocker down.
    const RemoteConfigControl* remote = RemoteConfigControl::Instance;
    if (reachability == platform::NetworkReachability::NotReachable && remote != nullptr &&
        remote->offline_play_on_off) {
        OnShow();
    }
}

void PanelNoInternet::OnShow() {
    if (engine::GameObject* content = _content.Get()) {
        content->SetActive(true);
    }
    isShow = true;
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->ForceHideMrec();
    }
    HoldPlay();
}

void PanelNoInternet::HoldPlay() {
    // The layout takes every press; a level under it also stops, as under any popup over play,
    // so that the stick and the keys cannot walk the player on unseen.
    GameController* controller = GameController::Instance;
    if (controller == nullptr) {
        return;
    }
    if (controller->CurrentState() == GameState::Playing) {
        controller->PauseGame();
        m_PausedPlay = true;
    }
    // A boss fight cannot pause through the game's state (its end needs it), so its clock stops
    // instead: the boss strikes no blow and the player lands none until the network is back.
    if (controller->CurrentState() == GameState::Fighting && !m_HeldFight) {
        engine().time().Hold();
        m_HeldFight = true;
    }
}

void PanelNoInternet::OnHide() {
    isShow = false;
    if (engine::GameObject* content = _content.Get()) {
        content->SetActive(false);
    }
    GameController* controller = GameController::Instance;
    if (m_PausedPlay && controller != nullptr && controller->CurrentState() == GameState::Pause) {
        controller->ResumeGame();
    }
    m_PausedPlay = false;
    if (m_HeldFight) {
        engine().time().Release();
        m_HeldFight = false;
    }
    if (AdsManager* ads = AdsManager::Instance) {
        ads->TryInitAndRequestAd();
        if (ads->IsMrecShow()) {
            ads->ShowMRec();
        }
    }
}

// Works link by link: the player class gives the running activity, and the activity starts an
// intent for the settings screen. Each link needs the one before, so the first failure logs its
// own reason and stops.
void PanelNoInternet::OpenWifiSettings() {
    if (m_Bridge == nullptr) {
        spdlog::warn("No phone bridge: the Wi-Fi settings cannot be opened");
        return;
    }
    platform::IPhoneBridge& bridge = *m_Bridge;
    // Each handle is owned by its scope, so every return below releases what was taken.
    const platform::BridgeHandle player(bridge, bridge.FindClass(platform::phone::kPlayerClass));
    if (!player) {
        spdlog::warn("The Wi-Fi settings cannot be opened: no player class");
        return;
    }
    // The handles are declared in order of need, so leaving the function destroys them in reverse:
    // intent, activity, player class.
    const platform::BridgeHandle activity(
        bridge, bridge.GetStaticObjectField(player.get(), platform::phone::kCurrentActivity));
    if (!activity) {
        spdlog::warn("The Wi-Fi settings cannot be opened: no running activity");
        return;
    }
    const platform::BridgeHandle intent(
        bridge, bridge.NewObject(platform::phone::kIntentClass,
                                 {std::string(platform::phone::kWifiSettingsAction)}));
    if (!intent) {
        spdlog::warn("The Wi-Fi settings cannot be opened: no settings intent");
        return;
    }
    if (!bridge.CallVoidMethod(activity.get(), platform::phone::kStartActivity, {intent.get()})) {
        spdlog::warn("The Wi-Fi settings cannot be opened: the settings screen did not start");
    }
}

}  // namespace mightmaze
