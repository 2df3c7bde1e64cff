/*
 * Flips the showing flag, then shows or hides the view to match.
 */
#include "ui/BasePanel.h"

namespace mightmaze {

void BasePanel::ToggleActive() {
    const bool wasShowing = m_IsShowing;
    m_IsShowing = !m_IsShowing;
    if (wasShowing) {
        BaseUI::Hide();
    } else {
        BaseUI::Show();
    }
}

}  // namespace mightmaze
