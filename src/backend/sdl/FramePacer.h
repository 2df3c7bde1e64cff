// When the window's frames are due at the game's frame rate, on a tick counter: each one period
// after the one before. The first frame, and the first after a pause, are due as soon as they
// are asked for: no frame is on screen to keep a distance from, and the player is waiting for
// the picture (a first frame held to a period from the window's opening waited out the scene's
// whole set-up a second time).
#pragma once

#include <cstdint>
#include <optional>

namespace engine::sdl {

class FramePacer {
public:
    // The tick at which the frame asked for at `now` is due: `now` or later. Far behind (a
    // stall), counting starts again from `now` rather than rushing frames to catch up.
    std::uint64_t Due(std::uint64_t now, std::uint64_t period);
    // The next frame is due at once.
    void Restart() { m_Due.reset(); }

private:
    std::optional<std::uint64_t> m_Due;
};

}  // namespace engine::sdl
