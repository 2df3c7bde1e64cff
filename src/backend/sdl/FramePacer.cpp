/*
 * Steps one stored due tick by whole periods, starting afresh from `now` when more than two
 * periods behind.
 */
#include "backend/sdl/FramePacer.h"

namespace engine::sdl {

std::uint64_t FramePacer::Due(std::uint64_t now, std::uint64_t period) {
    if (!m_Due || now > *m_Due + 2 * period) {
        m_Due = now;
    } else {
        *m_Due += period;
    }
    return *m_Due;
}

}  // namespace engine::sdl
