// The backend without a window: every frame lasts exactly 1/60 s (repeatable runs), input and
// app events are pushed by the caller, drawing only keeps the size of the last draw list, and
// sound is recorded (the clips asked for; on request, also the mixed samples of every frame).
#pragma once

#include "backend/ScriptedInput.h"
#include "backend/headless/RecordingAudioDevice.h"
#include "engine/Artwork.h"
#include "engine/AudioMixer.h"
#include "engine/Backend.h"
#include "engine/Input.h"
#include "engine/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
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
    // From now on the sound is mixed as the window mixes it, from clips made by `sounds`, and
    // every frame's samples are kept (interleaved stereo at the mixer's rate).
    void RecordSound(SoundArtSource sounds, MixerSettings settings = {});
    const std::vector<int16_t>& recordedSound() const { return m_Recorded; }
    // The mixer once RecordSound was called, else null.
    const AudioMixer* mixer() const { return m_Mixer.get(); }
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
    std::unique_ptr<AudioMixer> m_Mixer;
    std::vector<int16_t> m_Recorded;
    // Frames of sound owed to the recording: frames last 1/60 s, a sample far less.
    double m_SoundDue = 0.0;
    size_t m_LastDrawCount = 0;
    size_t m_FramesDrawn = 0;
};

}  // namespace engine
