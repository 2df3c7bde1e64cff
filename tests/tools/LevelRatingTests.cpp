// The difficulty rating and the counts it is made of, on small mazes written here whose answers
// are worked out by hand.
#include "HandMadeLevels.h"
#include "maze/LevelRating.h"
#include "maze/RouteSolver.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace mightmaze::maze {
namespace {

using namespace handmade;

// One row of three, entered in the middle at power 4: only the x2 on the left (power 8) beats
// the enemy of 7 on the right. Going right first loses; one order wins; the fight is won by 1
// over 7; the route is up, left, right, right.
TEST(LevelRating, PartsOfAOneWayLevel) {
    const LevelRating rating = RateLevel(Level({Times(2), Gain(1), Enemy(7)}), LevelGrid{1, 3, 1});
    ASSERT_TRUE(rating.winnable);
    EXPECT_EQ(rating.firstMoves, 2);
    EXPECT_EQ(rating.losingFirstMoves, 1);
    ASSERT_TRUE(rating.slack);
    EXPECT_NEAR(*rating.slack, 1.0 / 7.0, 1e-9);
    EXPECT_EQ(rating.winningOrders, 1u);
    EXPECT_EQ(rating.routeLength, 4);
    EXPECT_EQ(rating.trapsOnRoute, 0);
    EXPECT_EQ(rating.bossesOnRoute, 0);
    // 35 x 1/2 + 25 / (1 + (1/7) / 0.3) + 15 + 10 x 4/30 = 17.5 + 16.93 + 15 + 1.33.
    EXPECT_EQ(rating.rating, 51);
    EXPECT_EQ(DescribeRating(rating).size(), 5u);
}

// The same row with the enemy beaten at once from either side: nothing loses, two orders win,
// the fight has room to spare; it rates far lower.
TEST(LevelRating, AForgivingLevelRatesLower) {
    const LevelRating hard = RateLevel(Level({Times(2), Gain(1), Enemy(7)}), LevelGrid{1, 3, 1});
    const LevelRating easy = RateLevel(Level({Times(2), Gain(1), Enemy(2)}), LevelGrid{1, 3, 1});
    EXPECT_EQ(easy.losingFirstMoves, 0);
    EXPECT_EQ(easy.winningOrders, 2u);
    EXPECT_LT(easy.rating, hard.rating - 20);
}

// A trap and a boss on the shortest route are counted; a trap off it is not.
TEST(LevelRating, CountsTheTrapsAndBossesOnTheRoute) {
    // 2 x 2, entered bottom left (room 0): +5 to 8, the trap takes 2 (6), the boss of 6 is
    // matched. The trap of 50 on the right kills.
    const LevelRating rating =
        RateLevel(Level({Gain(5), TrapSub(50), TrapSub(2), Boss(6)}), LevelGrid{2, 2, 0});
    ASSERT_TRUE(rating.winnable);
    EXPECT_EQ(rating.trapsOnRoute, 1);
    EXPECT_EQ(rating.bossesOnRoute, 1);
    ASSERT_TRUE(rating.slack);
    EXPECT_DOUBLE_EQ(*rating.slack, 0.0);
}

// Asked for any band, the cheaper rating either is the full one or, left unfinished, names the
// side of the band the full rating falls on; it never turns away a level inside the band.
TEST(LevelRating, WithinABandAgreesWithTheFullRating) {
    const std::vector<std::pair<MazeData, LevelGrid>> levels = {
        {Level({Times(2), Gain(1), Enemy(7)}), LevelGrid{1, 3, 1}},
        {Level({Times(2), Gain(1), Enemy(2)}), LevelGrid{1, 3, 1}},
        {Level({Gain(5), TrapSub(50), TrapSub(2), Boss(6)}), LevelGrid{2, 2, 0}},
        {Level({Enemy(1), Enemy(2), TrapSub(1), Boss(5), Gain(3), Enemy(9)}), LevelGrid{2, 3, 1}},
        {Level({Gain(1), Enemy(50)}), LevelGrid{1, 2, 0}},
    };
    int unfinished = 0;
    for (const auto& [data, grid] : levels) {
        const LevelRating full = RateLevel(data, grid);
        for (int lowest = 0; lowest <= 100; lowest += 5) {
            for (int highest : {lowest, lowest + 4, lowest + 25}) {
                const LevelRating within = RateLevelWithin(data, grid, lowest, highest);
                ASSERT_EQ(within.winnable, full.winnable);
                if (within.finished) {
                    EXPECT_EQ(within.rating, full.rating);
                    EXPECT_EQ(within.routeLength, full.routeLength);
                    continue;
                }
                ++unfinished;
                EXPECT_EQ(within.losingFirstMoves, full.losingFirstMoves);
                EXPECT_EQ(within.winningOrders, full.winningOrders);
                if (within.rating > highest) {
                    EXPECT_GE(full.rating, within.rating);
                } else {
                    EXPECT_LT(within.rating, lowest);
                    EXPECT_LE(full.rating, within.rating);
                }
            }
        }
    }
    EXPECT_GT(unfinished, 0);
}

// Sixteen rooms of weak enemies and gains: a level won in very many orders, whose route search
// visits dozens of states. Held to fewer, the rating is given up; allowed enough, it is the
// full rating.
TEST(LevelRating, WithinABandGivesUpARouteSearchPastItsStates) {
    std::vector<SlotData> slots;
    for (int room = 0; room < 16; ++room) {
        slots.push_back(room % 2 == 0 ? Gain(2) : Enemy(1));
    }
    const MazeData open = Level(slots);
    const LevelGrid grid{4, 4, 1};
    const LevelRating full = RateLevel(open, grid);
    ASSERT_TRUE(full.winnable);
    ASSERT_GT(CheckLevel(open, grid).statesExplored, 40u);

    const LevelRating cut = RateLevelWithin(open, grid, 0, 100, 40);
    EXPECT_TRUE(cut.winnable);
    EXPECT_FALSE(cut.finished);
    EXPECT_TRUE(cut.routeCut);
    EXPECT_EQ(cut.routeLength, 0);

    const LevelRating allowed = RateLevelWithin(open, grid, 0, 100, 10'000'000);
    EXPECT_TRUE(allowed.finished);
    EXPECT_FALSE(allowed.routeCut);
    EXPECT_EQ(allowed.rating, full.rating);
    EXPECT_EQ(allowed.routeLength, full.routeLength);
}

TEST(LevelRating, ALevelThatCannotBeWonIsNotRated) {
    const LevelRating rating = RateLevel(Level({Gain(1), Enemy(50)}), LevelGrid{1, 2, 0});
    EXPECT_FALSE(rating.winnable);
    EXPECT_EQ(rating.rating, 0);
    EXPECT_EQ(rating.winningOrders, 0u);
}

// A bonus level fights nothing: it has no slack, and every order of its rooms wins.
TEST(LevelRating, ABonusLevelHasNoSlackAndEveryOrderWins) {
    const LevelRating rating =
        RateLevel(Level(std::vector<SlotData>(4, Gain(1)), true), LevelGrid{2, 2, 0});
    ASSERT_TRUE(rating.winnable);
    EXPECT_FALSE(rating.slack);
    // From room 0: its two neighbours in either order, the last room after both, or one
    // neighbour, the far corner, the other: 4 orders.
    EXPECT_EQ(rating.winningOrders, 4u);
}

TEST(WinningOrders, StopAtTheirCap) {
    const MazeData open = Level(std::vector<SlotData>(9, Gain(1)), true);
    EXPECT_EQ(CheckLevel(open, LevelGrid{3, 3, 1}, 10).winningOrders, 10u);
    EXPECT_GT(CheckLevel(open, LevelGrid{3, 3, 1}, 1'000'000).winningOrders, 10u);
    EXPECT_EQ(CheckLevel(open, LevelGrid{3, 3, 1}).winningOrders, 0u) << "not asked for";
}

// A route is played push by push until it ends the level or the player.
TEST(PlayRoute, StopsAtTheDeadlyPush) {
    const MazeData data = Level({Times(2), Gain(1), Enemy(7)});
    const LevelGrid grid{1, 3, 1};
    const auto died =
        PlayRoute(data, grid, {Direction::Up, Direction::Right, Direction::Left, Direction::Left});
    ASSERT_EQ(died.size(), 2u);
    EXPECT_EQ(died[1].room, 2);
    EXPECT_EQ(died[1].powerAfter, 4);
    const auto won = PlayRoute(data, grid, CheckLevel(data, grid).route);
    ASSERT_EQ(won.size(), 4u);
    EXPECT_FALSE(won[2].claims) << "walking back through the entry claims nothing";
    EXPECT_EQ(won[3].powerBefore, 8);
}

}  // namespace
}  // namespace mightmaze::maze
