/*
 * Pins down the random generator: its exact output for a known seed, repeatable sequences, and the
 * bounds and evenness of its ranges. Seeds are fixed, so the statistical checks give the same
 * result on repeated runs.
 */
#include "engine/Random.h"

#include "TestNames.h"
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

TEST(RandomTest, GeneratorMatchesThePublishedPcg32Sequence) {
    // pcg32-demo of the reference implementation: seed 42, stream 54.
    engine::Random random;
    random.Seed(42u, 54u);
    const std::vector<uint32_t> expected{0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                         0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t value : expected) {
        EXPECT_EQ(random.NextUInt(), value);
    }
}

TEST(RandomTest, SameSeedGivesTheSameSequenceAndReseedingRestartsIt) {
    engine::Random a(1234);
    engine::Random b(1234);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) {
        first.push_back(a.Range(0, 20));
        EXPECT_EQ(first.back(), b.Range(0, 20));
        EXPECT_EQ(a.Range(-1.5f, 2.5f), b.Range(-1.5f, 2.5f));
    }
    a.Seed(1234);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(a.Range(0, 20), first[static_cast<size_t>(i)]);
        // The float result is dropped, but the draw is needed: the first pass took a float after
        // each int, and skipping it would shift the ints that follow.
        a.Range(-1.5f, 2.5f);
    }
    engine::Random other(1235);
    std::vector<int> different;
    for (int i = 0; i < 50; ++i) {
        different.push_back(other.Range(0, 20));
    }
    EXPECT_NE(different, first);
}

struct IntRangeCase {
    int min;
    int maxExclusive;
    // Inclusive bounds of the expected results, unlike maxExclusive: the range 0 to 20 has 0 and
    // 19 here.
    int lowest;
    int highest;
};

class IntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(IntRangeTest, StaysWithinBoundsAndReachesBothEnds) {
    const IntRangeCase& c = GetParam();
    engine::Random random(7);
    int seenLowest = INT_MAX;
    int seenHighest = INT_MIN;
    for (int i = 0; i < 20000; ++i) {
        const int value = random.Range(c.min, c.maxExclusive);
        ASSERT_GE(value, c.lowest);
        ASSERT_LE(value, c.highest);
        seenLowest = std::min(seenLowest, value);
        seenHighest = std::max(seenHighest, value);
    }
    // Widened to 64 bits because INT_MAX - 1 - INT_MIN overflows an int. The ends are checked for
    // narrow ranges only, since 20000 draws cannot be expected to hit both ends of a range of
    // about four billion values.
    if (int64_t{c.highest} - c.lowest < 1000) {
        EXPECT_EQ(seenLowest, c.lowest);
        EXPECT_EQ(seenHighest, c.highest);
    }
}

// An empty range such as 5 to 5 and a reversed one such as 9 to 2 are both expected to return min.
INSTANTIATE_TEST_SUITE_P(Ranges, IntRangeTest,
                         ::testing::Values(IntRangeCase{0, 20, 0, 19}, IntRangeCase{0, 2, 0, 1},
                                           IntRangeCase{-3, 3, -3, 2}, IntRangeCase{5, 6, 5, 5},
                                           IntRangeCase{5, 5, 5, 5}, IntRangeCase{9, 2, 9, 9},
                                           IntRangeCase{INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1}),
    mmtest::ParamName());

TEST(RandomTest, FloatRangeIncludesBothEndsAndNothingBeyond) {
    engine::Random random(99);
    float lowest = 10.0f;
    float highest = -10.0f;
    for (int i = 0; i < 200000; ++i) {
        const float value = random.Range(-1.0f, 1.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_LT(lowest, -0.999f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, IntRangeIsUniform) {
    engine::Random random(2024);
    std::vector<int> counts(20, 0);
    constexpr int kDraws = 200000;
    for (int i = 0; i < kDraws; ++i) {
        ++counts[static_cast<size_t>(random.Range(0, 20))];
    }
    for (int count : counts) {
        // 200000 draws over 20 values give 10000 each, with 1000 allowed either way; chance alone
        // spreads the counts by about 100.
        EXPECT_NEAR(count, kDraws / 20, kDraws / 20 / 10);
    }
}

}  // namespace
