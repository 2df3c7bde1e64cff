// The careless random player, a short run of it per seed: the whole game stays sound whatever is
// pressed when. scripts/random-play runs the same player for an hour.
#include "automation/RandomPlayer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace mightmaze::app {
namespace {

// Fewer steps under the sanitizers, which run the same frames many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSteps = 150;
#else
constexpr int kSteps = 1000;
#endif

struct RandomRun {
    std::uint64_t seed;
    // Full-screen ads that stay up until the player closes them.
    bool houseAds;
};

class RandomPlayTest : public ::testing::TestWithParam<RandomRun> {};

TEST_P(RandomPlayTest, EveryStepLeavesTheGameSound) {
    RandomPlayOptions options;
    options.seed = GetParam().seed;
    options.houseAds = GetParam().houseAds;
    options.steps = kSteps;
    options.contentDir = MM_CONTENT_DIR;
    const RandomPlayResult result = RandomPlay(options);
    std::ostringstream report;
    if (!result.ok()) {
        PrintRandomPlayFailure(report, options, result);
    }
    EXPECT_TRUE(result.ok()) << report.str();
    EXPECT_EQ(result.stepsRun, kSteps);
    if (options.houseAds) {
        EXPECT_GT(result.adsClosed, 0) << "no ad stayed on screen for the player to close";
    }
}

TEST(RandomPlay, TheSameSeedPlaysTheSameSteps) {
    RandomPlayOptions options;
    options.seed = 5;
    options.steps = 60;
    options.contentDir = MM_CONTENT_DIR;
    const RandomPlayResult first = RandomPlay(options);
    const RandomPlayResult second = RandomPlay(options);
    EXPECT_EQ(first.steps, second.steps);
    options.seed = 6;
    EXPECT_NE(RandomPlay(options).steps, first.steps);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayTest,
                         ::testing::Values(RandomRun{1, false}, RandomRun{2, true},
                                           RandomRun{3, false}),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.seed) +
                                    (info.param.houseAds ? "HouseAds" : "");
                         });

}  // namespace
}  // namespace mightmaze::app
