// The question asked before the back key leaves a level: "yes" presses the HUD's own back button
// (so leaving by the key is leaving by the button), "no" closes the question and play goes on.
// Play pauses while it is asked; a boss fight, which cannot pause through the game's state (its
// end needs it), has its clock held instead, and goes on where it was.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PartBinder.h"
#include "ui/BasePopup.h"

#include <string>

namespace mightmaze {

class LeaveLevelPopup : public BasePopup {
public:
    using BasePopup::Hide;
    using BasePopup::Show;

    // Finds its two answers by the names the scene built them with.
    void BindParts(engine::PartBinder& parts) {
        parts.Bind(m_YesBtn, "m_YesBtn");
        parts.Bind(m_NoBtn, "m_NoBtn");
    }
    // The path of the button that leaves.
    void SetLeaveButton(std::string leaveButton) { m_LeaveButton = std::move(leaveButton); }

    void Show(float delay) override;
    void Hide(float delay) override;

protected:
    void Awake() override;
    // However the question goes (cancelled with the other popups too), a held fight goes on.
    void OnDisable() override { ReleaseFight(); }

private:
    void Leave();
    // Resumes play, or the fight's clock, when this question stopped it.
    void ResumePlay();
    void ReleaseFight();

    engine::Ref<engine::Button> m_YesBtn;
    engine::Ref<engine::Button> m_NoBtn;
    std::string m_LeaveButton;
    bool m_PausedPlay = false;
    bool m_HeldFight = false;
};

}  // namespace mightmaze
