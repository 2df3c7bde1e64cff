// The backend without a window: every frame lasts exactly 1/60 s (repeatable runs), input and
// app events are pushed by the caller, drawing only keeps the size of the last draw list.
#pragma once

#include "backend/headless/RecordingAudioDevice.h"
#include "backend/ScriptedInput.h"
#include "engine/Backend.h"
#include "engine/Input.h"
#include "engine/Math.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

class HeadlessBackend final : public IBackend, public ScriptedInput {
public:
    static constexpr double kFrameStep = 1.0 / 60.0;

    explicit HeadlessBackend(ScreenInfo screen = {1080, 1920, 440.0f});

    void PollEvents(Input& input, std::vector<AppEvent>& events) override;
    double FrameDelta(int targetFrameRate) override;
    void Draw(const DrawList& drawList) override;
    IAudioDevice& audioDevice() override { return m_Audio; }
    ScreenInfo screen() const override { return m_Screen; }

    void SetScreen(ScreenInfo screen) { m_Screen = screen; }

    RecordingAudioDevice& audio() override { return m_Audio; }
    // Items in the last draw list handed over, and how many frames were drawn.
    size_t lastDrawCount() const { return m_LastDrawCount; }
    size_t framesDrawn() const { return m_FramesDrawn; }

private:
    // A tap without a position lands at the centre of the screen.
    Vec2 TapCentre() const override {
        return Vec2{static_cast<float>(m_Screen.width) * 0.5f,
                    static_cast<float>(m_Screen.height) * 0.5f};
    }

    ScreenInfo m_Screen;
    RecordingAudioDevice m_Audio;
    size_t m_LastDrawCount = 0;
    size_t m_FramesDrawn = 0;
};

}  // namespace engine
