// The question asked before the back key leaves a level: "yes" presses the HUD's own back button
// (so leaving by the key is leaving by the button), "no" closes the question and play goes on.
// Play pauses while it is asked.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "ui/BasePopup.h"

#include <string>

namespace mightmaze {

class LeaveLevelPopup : public BasePopup {
public:
    using BasePopup::Hide;
    using BasePopup::Show;

    // Configured by the scene: the two answers and the path of the button that leaves.
    void Configure(engine::Button* yesBtn, engine::Button* noBtn, std::string leaveButton) {
        m_YesBtn = yesBtn;
        m_NoBtn = noBtn;
        m_LeaveButton = std::move(leaveButton);
    }

    void Show(float delay) override;
    void Hide(float delay) override;

protected:
    void Awake() override;

private:
    void Leave();
    // Resumes play when this question paused it.
    void ResumePlay();

    engine::Ref<engine::Button> m_YesBtn;
    engine::Ref<engine::Button> m_NoBtn;
    std::string m_LeaveButton;
    bool m_PausedPlay = false;
};

}  // namespace mightmaze
