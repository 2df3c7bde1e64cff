// The back key (Escape, a phone's back button): it closes what is on top before it leaves
// anything. The topmost open view with a way out is closed by its own button (the shop's back,
// the settings switch, a popup's "no thanks"); a view that asks for a choice (a result popup, a
// tutorial) keeps the key from what lies beneath; with nothing over the HUD, leaving the level
// asks first. Buttons are pressed by path, under the same rules as a click.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace mightmaze {

class LeaveLevelPopup;

class BackKey : public engine::Component {
public:
    struct View {
        // The view, by object path.
        std::string path;
        // The button that closes it; empty: the key does nothing while the view is open.
        std::string closeButton;
    };

    // Configured by the scene: the views the key knows, the HUD's back button, and the question
    // asked before it is pressed.
    void Configure(std::vector<View> views, std::string leaveButton, LeaveLevelPopup* confirm);

protected:
    void Update() override;

private:
    // The open view drawn on top of the others; null when none is open.
    const View* TopmostOpenView() const;
    void Press(const std::string& path);

    std::vector<View> m_Views;
    std::string m_LeaveButton;
    engine::Ref<LeaveLevelPopup> m_Confirm;
};

}  // namespace mightmaze
