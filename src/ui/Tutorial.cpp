#include "ui/Tutorial.h"

#include "engine/Engine.h"

namespace mightmaze {

void Tutorial::Update() {
    if (m_Dismissed || !engine().input().GetPointerDown()) {
        return;
    }
    m_Dismissed = true;
    Hide(0.0f);
}

}  // namespace mightmaze
