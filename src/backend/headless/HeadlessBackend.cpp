#include "backend/headless/HeadlessBackend.h"

#include "engine/Rendering.h"

namespace engine {

HeadlessBackend::HeadlessBackend(ScreenInfo screen) : m_Screen(screen) {}

void HeadlessBackend::PollEvents(Input& input, std::vector<AppEvent>& events) {
    for (const Event& event : m_Queued) {
        switch (event.kind) {
            case EventKind::PointerDown:
                input.PointerDown(event.position);
                break;
            case EventKind::PointerMove:
                input.PointerMove(event.position);
                break;
            case EventKind::PointerUp:
                input.PointerUp(event.position);
                break;
            case EventKind::Wheel:
                input.Wheel(event.position);
                break;
            case EventKind::KeyDown:
                input.KeyDown(event.key);
                break;
            case EventKind::KeyUp:
                input.KeyUp(event.key);
                break;
            case EventKind::App:
                events.push_back(event.app);
                break;
        }
    }
    m_Queued.clear();
}

double HeadlessBackend::FrameDelta(int /*targetFrameRate*/) {
    const double delta = m_NextDelta.value_or(kFrameStep);
    m_NextDelta.reset();
    m_Audio.Advance(delta);
    if (m_Mixer != nullptr) {
        m_SoundDue += delta * m_Mixer->settings().sampleRate;
        const auto frames = static_cast<size_t>(m_SoundDue);
        m_SoundDue -= static_cast<double>(frames);
        const size_t at = m_Recorded.size();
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

void HeadlessBackend::PushPointerDown(Vec2 position) {
    m_Queued.push_back({EventKind::PointerDown, position});
}

void HeadlessBackend::PushWheel(Vec2 notches) {
    m_Queued.push_back({EventKind::Wheel, notches});
}

void HeadlessBackend::PushPointerMove(Vec2 position) {
    m_Queued.push_back({EventKind::PointerMove, position});
}

void HeadlessBackend::PushPointerUp(Vec2 position) {
    m_Queued.push_back({EventKind::PointerUp, position});
}

void HeadlessBackend::PushTap(std::optional<Vec2> position) {
    const Vec2 at = position.value_or(Vec2{static_cast<float>(m_Screen.width) * 0.5f,
                                           static_cast<float>(m_Screen.height) * 0.5f});
    PushPointerDown(at);
    PushPointerUp(at);
}

void HeadlessBackend::PushKeyDown(Key key) {
    Event event{EventKind::KeyDown};
    event.key = key;
    m_Queued.push_back(event);
}

void HeadlessBackend::PushKeyUp(Key key) {
    Event event{EventKind::KeyUp};
    event.key = key;
    m_Queued.push_back(event);
}

void HeadlessBackend::PushAppEvent(AppEvent event) {
    Event queued{EventKind::App};
    queued.app = event;
    m_Queued.push_back(queued);
}

}  // namespace engine
