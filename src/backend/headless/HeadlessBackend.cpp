/*
 * Drives the engine without a window: script input is delivered on polling, frame lengths are
 * fixed or set by the script instead of measured, and drawing just counts. Once RecordSound has
 * set up a mixer, FrameDelta also renders the sound for the same stretch of game time.
 */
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
    if (m_Mixer != nullptr) {
        // The fraction left over carries into the next frame, so sound does not drift from game
        // time: steps worth 367.5 frames render 367, then 368.
        m_SoundDue += delta * m_Mixer->settings().sampleRate;
        const auto frames = static_cast<size_t>(m_SoundDue);
        m_SoundDue -= static_cast<double>(frames);
        const size_t at = m_Recorded.size();
        // Two samples per frame. The write pointer is taken after the resize, which may move the
        // buffer.
        m_Recorded.resize(at + frames * 2);
        m_Mixer->Render(m_Recorded.data() + at, frames);
        m_Mixer->Collect();
    }
    return delta;
}

void HeadlessBackend::RecordSound(SoundArtSource sounds, MixerSettings settings) {
    m_Mixer = std::make_unique<AudioMixer>(std::move(sounds), settings);
    m_Audio.PlayThrough(m_Mixer.get());
}

void HeadlessBackend::Draw(const DrawList& drawList) {
    m_LastDrawCount = drawList.items.size();
    ++m_FramesDrawn;
}

}  // namespace engine
