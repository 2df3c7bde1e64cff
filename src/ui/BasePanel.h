// A view switched on and off in place (the settings panel).
#pragma once

#include "ui/BaseUI.h"

namespace mightmaze {

class BasePanel : public BaseUI {
public:
    bool IsShowing() const { return m_IsShowing; }
    // Closes the panel when it is showing, opens it otherwise.
    virtual void ToggleActive();

private:
    bool m_IsShowing = false;
};

}  // namespace mightmaze
