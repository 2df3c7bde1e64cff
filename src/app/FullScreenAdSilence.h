// Silences the game while a full-screen ad covers it (an interstitial, rewarded or app-open ad
// from the SDK, or the fake interstitial) and brings its sound back as it was when the ad
// closes, as phone games do. The player's sound and music switches are left alone.
#pragma once

#include "engine/Component.h"

#include <array>
#include <memory>

namespace mightmaze {

namespace platform {
class IAdMediation;
}  // namespace platform

class FullScreenAdSilence : public engine::Component {
public:
    // The SDK whose full-screen ads it follows (null: none). The fake interstitial is read from
    // the ad manager (AdsManager::Instance).
    void Configure(platform::IAdMediation* mediation) { m_Mediation = mediation; }
    // A full-screen ad is up and the game is silent.
    bool silencing() const { return m_Silencing; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Apply();

    platform::IAdMediation* m_Mediation = nullptr;
    // Per full-screen format (interstitial, rewarded, app-open): shown and not yet closed.
    std::array<bool, 3> m_OnScreen{};
    bool m_Silencing = false;
    // Held while the component lives; the SDK may outlive the scene, so its handlers watch this
    // instead of being taken off.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace mightmaze
