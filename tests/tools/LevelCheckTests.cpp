// The checker on small mazes written here, whose answers are worked out by hand.
#include "HandMadeLevels.h"
#include "maze/RouteSolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mightmaze::maze {
namespace {

using namespace handmade;

// One row of three rooms, entered in the middle. From power 3 the entry's +1 gives 4; the
// enemy of 7 on the right is beaten only after the x2 on the left.
TEST(LevelCheck, WinsOnlyByTakingTheItemFirst) {
    const LevelVerdict verdict =
        CheckLevel(Level({Times(2), Gain(1), Enemy(7)}), LevelGrid{1, 3, 1});
    ASSERT_TRUE(verdict.winnable);
    EXPECT_EQ(RouteText(verdict.route), "up left right right");
    // The last enemy ends the level before its power is handed over.
    EXPECT_EQ(verdict.finalPower, 8);
    EXPECT_EQ(verdict.losingFirstMoves, 1) << "going right first meets the enemy at power 4";
}

// Power 4 after the entry: the trap of 4 on the left kills, the enemy of 9 on the right too.
TEST(LevelCheck, NoRouteWins) {
    const LevelVerdict verdict =
        CheckLevel(Level({TrapSub(4), Gain(1), Enemy(9)}), LevelGrid{1, 3, 1});
    EXPECT_FALSE(verdict.winnable);
    EXPECT_TRUE(verdict.route.empty());
    EXPECT_EQ(verdict.losingFirstMoves, 2);
    EXPECT_GT(verdict.statesExplored, 0u);
}

// Two by two, entered bottom left at power 4. The trap on the right does not kill (4 - 3 = 1)
// but leaves too little for the enemy of 5 above it, so the only win goes round it, through
// the +1 above the entry.
TEST(LevelCheck, OnlyWinAvoidsTheTrap) {
    const LevelVerdict verdict =
        CheckLevel(Level({Gain(1), TrapSub(3), Gain(1), Enemy(5)}), LevelGrid{2, 2, 0});
    ASSERT_TRUE(verdict.winnable);
    EXPECT_EQ(RouteText(verdict.route), "up up right");
    EXPECT_EQ(verdict.finalPower, 5);
    EXPECT_EQ(verdict.losingFirstMoves, 1) << "the trap is survived but loses the level";
}

// A claimed room is crossed: the entry's enemy (3, a tie) is not fought again on the way from
// the +3 on the left to the enemy of 8 on the right.
TEST(LevelCheck, CrossesClaimedRooms) {
    const LevelVerdict verdict =
        CheckLevel(Level({Gain(3), Enemy(3), Enemy(8)}), LevelGrid{1, 3, 1});
    ASSERT_TRUE(verdict.winnable);
    EXPECT_EQ(RouteText(verdict.route), "up left right right");
    EXPECT_EQ(verdict.finalPower, 9);
}

// A bonus level is won when every room is claimed, so the route visits all of them.
TEST(LevelCheck, BonusLevelNeedsEveryRoom) {
    const LevelVerdict verdict =
        CheckLevel(Level({Gain(1), Gain(1), Times(2)}, true), LevelGrid{1, 3, 1});
    ASSERT_TRUE(verdict.winnable);
    EXPECT_EQ(verdict.route.size(), 4u);
    EXPECT_EQ(verdict.route.front(), Direction::Up);
}

// One row: a room of nothing, the entry (3 plus its gain), two traps and an enemy of 4. Either
// first push leaves every trap still to cross, and loses when the power cannot cross them: a
// strong player wins in any order, but only as strong as the traps let it be. Dividing first
// takes the most (a division halves what was subtracted before it).
struct Corridor {
    std::int32_t entryGain;
    bool divideFirst;
    bool winnable;
};

class TrapsInTheWay : public ::testing::TestWithParam<Corridor> {};

TEST_P(TrapsInTheWay, AreSurvivedOnlyWithThePowerTheyTake) {
    const Corridor& c = GetParam();
    const SlotData first = c.divideFirst ? TrapDiv(2) : TrapSub(3);
    const SlotData second = c.divideFirst ? TrapSub(3) : TrapDiv(2);
    const LevelVerdict verdict = CheckLevel(
        Level({Gain(0), Gain(c.entryGain), first, second, Enemy(4)}), LevelGrid{1, 5, 1});
    EXPECT_EQ(verdict.winnable, c.winnable);
    EXPECT_EQ(verdict.firstMoves, 2);
    EXPECT_EQ(verdict.losingFirstMoves, c.winnable ? 0 : 2);
}

// Dividing first, (3 + gain) / 2 - 3 must reach 4: a gain of 11; subtracting first,
// (3 + gain - 3) / 2 must: a gain of 8.
INSTANTIATE_TEST_SUITE_P(Gains, TrapsInTheWay,
                         ::testing::Values(Corridor{10, true, false}, Corridor{11, true, true},
                                           Corridor{40, true, true}, Corridor{7, false, false},
                                           Corridor{8, false, true}));

// A multiplier by 0 or a division by 0 in the only way to the enemy loses at any power.
TEST(LevelCheck, ANoughtInTheOnlyWayLosesAtAnyPower) {
    for (const SlotData& nought : {Times(0), TrapDiv(0)}) {
        const LevelVerdict verdict =
            CheckLevel(Level({Gain(0), Gain(1000), nought, Enemy(2)}), LevelGrid{1, 4, 1});
        EXPECT_FALSE(verdict.winnable);
        EXPECT_EQ(verdict.losingFirstMoves, 2);
    }
}

TEST(LevelCheck, RefusesAGridThatDoesNotFitTheSlots) {
    const MazeData data = Level({Gain(1), Enemy(3)});
    for (const LevelGrid& grid : {LevelGrid{1, 3, 1}, LevelGrid{1, 2, -1}, LevelGrid{1, 2, 2}}) {
        const LevelVerdict verdict = CheckLevel(data, grid);
        EXPECT_FALSE(verdict.winnable);
        EXPECT_EQ(verdict.statesExplored, 0u);
    }
}

// One encounter after the entry's +2 (power 5), in a row of two rooms entered on the left.
struct EncounterCase {
    std::string name;
    std::vector<SlotData> rest;
    bool isBonus;
    bool winnable;
    std::int32_t finalPower;
};

class Encounter : public ::testing::TestWithParam<EncounterCase> {};

TEST_P(Encounter, DecidesAsThePowerRulesSay) {
    const EncounterCase& c = GetParam();
    std::vector<SlotData> slots{Gain(2)};
    slots.insert(slots.end(), c.rest.begin(), c.rest.end());
    const int cols = static_cast<int>(slots.size());
    const LevelVerdict verdict = CheckLevel(Level(slots, c.isBonus), LevelGrid{1, cols, 0});
    EXPECT_EQ(verdict.winnable, c.winnable);
    if (c.winnable) {
        EXPECT_EQ(verdict.finalPower, c.finalPower);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Encounter,
    ::testing::Values(
        EncounterCase{"TieGoesToThePlayer", {Enemy(5)}, false, true, 5},
        EncounterCase{"StrongerEnemyKills", {Enemy(6)}, false, false, 0},
        EncounterCase{"MatchedBossIsAWonFight", {Boss(5)}, false, true, 5},
        EncounterCase{"StrongerBossKills", {Boss(6)}, false, false, 0},
        EncounterCase{"BeatenEnemyHandsOverItsPower", {Enemy(4), Enemy(9)}, false, true, 9},
        EncounterCase{"EnemyOfMulMultiplies",
                      {Slot(SlotType::Enemy, PowerType::Mul, 5), Enemy(25)},
                      false,
                      true,
                      25},
        EncounterCase{"TrapToZeroKills", {TrapSub(5)}, true, false, 0},
        EncounterCase{"TrapAboveZeroIsTaken", {TrapSub(4)}, true, true, 1},
        EncounterCase{"DividingTrapToZeroKills", {TrapDiv(6)}, true, false, 0},
        EncounterCase{"DividingTrapTruncates", {TrapDiv(2)}, true, true, 2},
        EncounterCase{"TrapOfDivZeroKills", {TrapDiv(0)}, true, false, 0},
        EncounterCase{"GainWrapsLikeThePlayersPower",
                      {Slot(SlotType::Item, PowerType::Sum, 2147483647), Enemy(-2147483647 - 1)},
                      false,
                      true,
                      -2147483644}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace mightmaze::maze
