// What the script driver needs from a backend to play a script into the game: input and app
// events pushed for the next frame, a frame length override, and the record of sounds played.
// The headless and the window backend both implement it, so it sits beside both.
#pragma once

#include "engine/Backend.h"
#include "engine/Input.h"
#include "engine/Math.h"

#include <optional>

namespace engine {

class RecordingAudioDevice;

class IScriptableBackend {
public:
    virtual ~IScriptableBackend() = default;

    // Events for the next frame, delivered in the order they were pushed.
    virtual void PushPointerDown(Vec2 position) = 0;
    virtual void PushPointerMove(Vec2 position) = 0;
    virtual void PushPointerUp(Vec2 position) = 0;
    // Down and up within the same frame; at the centre of the screen when no position is given.
    virtual void PushTap(std::optional<Vec2> position = std::nullopt) = 0;
    // The mouse wheel turned, in notches (y up, x right), at the pointer's position.
    virtual void PushWheel(Vec2 notches) = 0;
    virtual void PushKeyDown(Key key) = 0;
    virtual void PushKeyUp(Key key) = 0;
    virtual void PushAppEvent(AppEvent event) = 0;
    // Makes only the next frame last `seconds` of game time.
    virtual void SetNextFrameDelta(double seconds) = 0;
    // Every clip the game asked to play, for the state line.
    virtual RecordingAudioDevice& audio() = 0;
};

}  // namespace engine
