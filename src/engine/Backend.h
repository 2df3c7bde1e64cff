// What the engine needs from a platform: input and app events at the start of a frame, the
// frame's length, drawing, sound and the screen. The SDL and headless backends implement it.
#pragma once

#include <vector>

namespace engine {

class IAudioDevice;
class Input;
struct DrawList;

enum class AppEvent { Pause, Resume, Quit };

struct ScreenInfo {
    int width = 0;
    int height = 0;
    float dpi = 0.0f;
};

class IBackend {
public:
    virtual ~IBackend() = default;

    // Feeds this frame's input events into `input` (after Input::BeginFrame) and appends the
    // app's events, in the order they happened.
    virtual void PollEvents(Input& input, std::vector<AppEvent>& events) = 0;
    // Real seconds the frame covers. `targetFrameRate` is the game's wish (-1: none).
    virtual double FrameDelta(int targetFrameRate) = 0;
    virtual void Draw(const DrawList& drawList) = 0;
    virtual IAudioDevice& audioDevice() = 0;
    virtual ScreenInfo screen() const = 0;
};

}  // namespace engine
