/*
 * Logs the request, then calls m_OnRequested if one is set; nothing else happens here.
 */
#include "platform/IStoreReview.h"

#include "engine/Log.h"

namespace mightmaze::platform {

void DesktopStoreReview::RequestReview() {
    spdlog::info("Store review requested (a computer has no store to open)");
    if (m_OnRequested) {
        m_OnRequested();
    }
}

}  // namespace mightmaze::platform
