// How hard a level is, worked out from the route search: one number from 0 (a walk) to 100 and
// the parts it is made of. The level checker prints it, the level generator aims at a band of it
// and endless play raises it slowly level after level.
#pragma once

#include "maze/MazeData.h"
#include "maze/RouteSolver.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mightmaze::maze {

struct LevelRating {
    // 0 to 100; 0 too for a level that cannot be won (it is not rated).
    int rating = 0;
    bool winnable = false;
    // False only for a rating RateLevelWithin left unfinished.
    bool finished = true;
    // RateLevelWithin left it unfinished because the route search passed the states it was
    // allowed: `rating` says nothing.
    bool routeCut = false;
    // Of the pushes the player can make after entering, those that lose the level.
    int losingFirstMoves = 0;
    int firstMoves = 0;
    // The tightest fight of the shortest route: the power the player has over the enemy's, as a
    // share of the enemy's (0.0 is a tie). None when the route fights nothing (a bonus level).
    std::optional<double> slack;
    // The orders of claiming rooms that win, counted up to kCountedOrders.
    std::uint64_t winningOrders = 0;
    // Pushes of the shortest route.
    int routeLength = 0;
    int trapsOnRoute = 0;
    int bossesOnRoute = 0;

    // What each part adds to `rating`, in the order of the fields above.
    struct Points {
        double losingFirstMoves = 0.0;
        double slack = 0.0;
        double winningOrders = 0.0;
        double routeLength = 0.0;
        double trapsAndBosses = 0.0;
    } points;
};

inline constexpr std::uint64_t kCountedOrders = 1'000'000;

LevelRating RateLevel(const MazeData& data, const LevelGrid& grid);
// The same for a level wanted inside `lowest` to `highest`, cheaper for one that falls outside:
// when the parts known before the route search (the first moves, the winning orders, the fights
// and bosses every win takes) already place the rating outside, the route is not searched and the
// rating is left unfinished (`finished` false): its `rating` is then only a bound on the side it
// falls, above `highest` or below `lowest`, and its route's parts are not filled in. With
// `statesUpTo` above 0, a route search that passes that many states is given up too
// (`routeCut`), so that the rating of a level costs a bounded time or nothing.
LevelRating RateLevelWithin(const MazeData& data, const LevelGrid& grid, int lowest, int highest,
                            std::size_t statesUpTo = 0);
// The same, with the grid read from the level's maze template.
LevelRating RateLevel(const MazeData& data);

// The parts, a line each ("losing first moves 1 of 3 (+11.7)"), for the checker's report.
std::vector<std::string> DescribeRating(const LevelRating& rating);

}  // namespace mightmaze::maze
