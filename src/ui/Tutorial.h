// A hint over the screen that waits for a tap anywhere (but on a view over it that takes the
// tap); the tap hides it, and its hide listeners carry on (the start tutorial's listener starts
// play).
#pragma once

#include "ui/BasePopup.h"

namespace mightmaze {

class Tutorial : public BasePopup {
protected:
    void OnEnable() override { m_Dismissed = false; }
    void Update() override;

private:
    // Set by the tap, so that the tutorial hides once even while its hide is pending.
    bool m_Dismissed = false;
};

}  // namespace mightmaze
