// The lucky box, opened by the HUD when the saved key count reaches three. It pauses play while
// open and, when closed, runs the HUD's completion action and resumes a paused game. The boxes
// themselves, and spending the keys on them, come with the shop's work; until then the popup
// offers only its close button.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "ui/BasePopup.h"

#include <functional>

namespace mightmaze {

class LuckyBoxPopup : public BasePopup {
public:
    using BasePopup::Hide;
    using BasePopup::Show;

    void Configure(engine::Button* noThanksBtn) { m_NoThanksBtn = noThanksBtn; }

    void Show(float delay) override;
    // The close path: an interstitial, then the base hide, the completion action and resume.
    void Hide(float delay) override;

    // Set by the HUD right after asking the popup to show; run once when it closes.
    std::function<void()> callback;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Button> m_NoThanksBtn;
};

}  // namespace mightmaze
