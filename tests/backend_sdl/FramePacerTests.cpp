// The window's frame pacing on a counter of our own: the first frame is shown as soon as it is
// asked for, later ones keep the frame rate's rhythm, a stall starts the count again, and a
// resume is due at once like a first frame.
#include "backend/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace engine::sdl {
namespace {

constexpr std::uint64_t kPeriod = 100;

struct Ask {
    std::uint64_t now;
    std::uint64_t due;
    // Restarts the pacer (a resume) before this frame is asked for.
    bool restartFirst = false;
};

struct PacingCase {
    std::string name;
    std::vector<Ask> asks;
};

void PrintTo(const PacingCase& pacing, std::ostream* out) {
    *out << pacing.name;
}

class FramePacerTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerTest, EachFrameIsDueWhereTheRhythmPutsIt) {
    FramePacer pacer;
    for (const Ask& ask : GetParam().asks) {
        if (ask.restartFirst) {
            pacer.Restart();
        }
        EXPECT_EQ(pacer.Due(ask.now, kPeriod), ask.due) << "the frame asked for at " << ask.now;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FramePacerTest,
    ::testing::Values(
        // The window opened long before (the scene's set-up): the first frame waits no period.
        PacingCase{"TheFirstFrameAtOnce", {{5000, 5000}}},
        PacingCase{"ThenOnePeriodApart", {{5000, 5000}, {5010, 5100}, {5105, 5200}}},
        // A frame that took a little long is made up by the next one's shorter wait.
        PacingCase{"ALateFrameKeepsTheRhythm", {{0, 0}, {150, 100}, {160, 200}}},
        // More than two periods behind: no burst of frames to catch up.
        PacingCase{"AStallStartsTheCountAgain", {{0, 0}, {100, 100}, {450, 450}, {460, 550}}},
        PacingCase{"AResumeIsDueAtOnce", {{0, 0}, {100, 100}, {130, 130, true}, {140, 230}}}),
    [](const ::testing::TestParamInfo<PacingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine::sdl
