#include "backend/headless/HeadlessBackend.h"

#include "engine/Rendering.h"

namespace engine {

HeadlessBackend::HeadlessBackend(ScreenInfo screen) : m_Screen(screen) {}

void HeadlessBackend::PollEvents(Input& input, std::vector<AppEvent>& events) {
    Deliver(input, [&events](AppEvent event) { events.push_back(event); });
}

double HeadlessBackend::FrameDelta(int /*targetFrameRate*/) {
    // A stall asked for lasts one frame; then back to 1/60 s.
    const double delta = TakeNextDelta().value_or(kFrameStep);
    m_Audio.Advance(delta);
    return delta;
}

void HeadlessBackend::Draw(const DrawList& drawList) {
    m_LastDrawCount = drawList.items.size();
    ++m_FramesDrawn;
}

}  // namespace engine
