/*
 * Turns the verdict of the level search into a difficulty number by adding five weighted parts.
 * RateLevel searches in full and hands a winnable verdict to Finish, which replays the route to
 * measure its fights, traps and bosses. RateLevelWithin gives CheckLevel a callback that can stop
 * it before the route search, when bounds on the total already miss the wanted band.
 * DescribeRating only formats the parts stored in the rating.
 */
#include "maze/LevelRating.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace mightmaze::maze {

namespace {

// The most each part can add; together 100.
constexpr double kLosingWeight = 35.0;
constexpr double kSlackWeight = 25.0;
constexpr double kOrdersWeight = 15.0;
constexpr double kLengthWeight = 10.0;
constexpr double kTrapsWeight = 15.0;
// A slack of this share of the enemy's power gives half the slack's points.
constexpr double kHalfSlack = 0.3;
// A route this long (in pushes) gives the length's whole points.
constexpr double kLongRoute = 30.0;
// Traps plus twice the bosses on the route that give their whole points.
constexpr double kManyDangers = 8.0;

// The share of losing pushes: 2 of 4 gives 35 * 2 / 4 = 17.5. The guard keeps a level with no
// first move from dividing by zero.
double LosingPoints(int losing, int moves) {
    return moves > 0 ? kLosingWeight * losing / static_cast<double>(moves) : 0.0;
}

// One winning order gives the whole points, kCountedOrders or more none.
double OrdersPoints(std::uint64_t winningOrders) {
    // A count of 0 is raised to 1, as its logarithm would be minus infinity. The scale is
    // logarithmic: 1,000 orders are halfway to 1,000,000, so they give 7.5 of the 15 points.
    const double orders = static_cast<double>(std::max<std::uint64_t>(1, winningOrders));
    return kOrdersWeight *
           std::max(0.0, 1.0 - std::log10(orders) / std::log10(static_cast<double>(kCountedOrders)));
}

double DangerPoints(double dangers) {
    // Two traps and one boss count as 2 + 2 * 1 = 4 of the 8 dangers, which gives 7.5 points; past
    // 8 the points stay at 15.
    return kTrapsWeight * std::min(1.0, dangers / kManyDangers);
}

double LengthPoints(double pushes) {
    return kLengthWeight * std::min(1.0, pushes / kLongRoute);
}

int Rounded(double sum) {
    return std::clamp(static_cast<int>(std::lround(sum)), 0, 100);
}

// The rating of a winnable level whose route is known.
LevelRating Finish(const MazeData& data, const LevelGrid& grid, const LevelVerdict& verdict) {
    LevelRating rating;
    rating.winnable = true;
    rating.losingFirstMoves = verdict.losingFirstMoves;
    rating.firstMoves = verdict.firstMoves;
    rating.routeLength = static_cast<int>(verdict.route.size());
    // The replay supplies what the bare list of pushes lacks: the room each push reaches and the
    // power held before it.
    for (const RouteStep& step : PlayRoute(data, grid, verdict.route)) {
        // Walking back through a claimed room meets nothing, so a room counts only when it is
        // first claimed.
        if (!step.claims) {
            continue;
        }
        const SlotData& slot = data.slots[static_cast<size_t>(step.room)];
        rating.trapsOnRoute += slot.type == SlotType::Trap ? 1 : 0;
        rating.bossesOnRoute += slot.type == SlotType::Boss ? 1 : 0;
        if (IsCharacterSlot(slot.type)) {
            // Power 30 against an enemy of 20 is a margin of 0.5. The smallest margin is kept, so
            // one tight fight sets the slack however easy the others are.
            const double margin = (static_cast<double>(step.powerBefore) - slot.power.value) /
                                  static_cast<double>(slot.power.value);
            rating.slack = rating.slack ? std::min(*rating.slack, margin) : margin;
        }
    }
    rating.winningOrders = verdict.winningOrders;

    LevelRating::Points& points = rating.points;
    points.losingFirstMoves = LosingPoints(rating.losingFirstMoves, rating.firstMoves);
    // A tie gives all 25 points, a slack of 0.3 gives 12.5 and a slack of 0.5 gives 25 / (1 + 0.5
    // / 0.3), about 9.4. A route without a fight gives none.
    points.slack =
        rating.slack ? kSlackWeight / (1.0 + std::max(0.0, *rating.slack) / kHalfSlack) : 0.0;
    points.winningOrders = OrdersPoints(rating.winningOrders);
    points.routeLength = LengthPoints(rating.routeLength);
    points.trapsAndBosses = DangerPoints(rating.trapsOnRoute + 2.0 * rating.bossesOnRoute);
    const double sum = points.losingFirstMoves + points.slack + points.winningOrders +
                       points.routeLength + points.trapsAndBosses;
    rating.rating = Rounded(sum);
    return rating;
}

// Leaves `rating` at 0 and `winnable` false; RateLevelWithin starts its unfinished ratings from
// this and sets `winnable` itself.
LevelRating Unrated(const LevelVerdict& verdict) {
    LevelRating rating;
    rating.losingFirstMoves = verdict.losingFirstMoves;
    rating.firstMoves = verdict.firstMoves;
    return rating;
}

}  // namespace

LevelRating RateLevel(const MazeData& data, const LevelGrid& grid) {
    // Counting can stop at kCountedOrders because OrdersPoints is already 0 there.
    const LevelVerdict verdict = CheckLevel(data, grid, kCountedOrders);
    return verdict.winnable ? Finish(data, grid, verdict) : Unrated(verdict);
}

LevelRating RateLevelWithin(const MazeData& data, const LevelGrid& grid, int lowest, int highest,
                            std::size_t statesUpTo) {
    // What every win takes: each fight is a push of the route, each boss is on it.
    int fights = 0;
    int bosses = 0;
    int traps = 0;
    for (const SlotData& slot : data.slots) {
        fights += IsCharacterSlot(slot.type) ? 1 : 0;
        bosses += slot.type == SlotType::Boss ? 1 : 0;
        traps += slot.type == SlotType::Trap ? 1 : 0;
    }
    std::optional<int> outside;
    // CheckLevel calls this once the level is known to be winnable and its first moves and orders
    // are counted, but before the route search. Returning false skips that search, and `outside`
    // carries the bound to the code below.
    const auto wantsRoute = [&](const LevelVerdict& verdict) {
        if (data.isBonus) {
            return true;
        }
        const double known = LosingPoints(verdict.losingFirstMoves, verdict.firstMoves) +
                             OrdersPoints(verdict.winningOrders);
        // The slack gives more than 0 and at most its weight; the margin keeps the sums' own
        // rounding from moving a bound across a whole number.
        constexpr double kMargin = 1e-9;
        // The lowest total: no slack points, one push per fight and only the bosses as dangers.
        // With 20 known points, 10 fights and a boss it is 20 + 3.3 + 3.75, rounded to 27.
        const int least = Rounded(known + LengthPoints(std::max(1, fights)) +
                                  DangerPoints(2.0 * bosses) - kMargin);
        // The highest total: full slack and length, with every trap on the route. With 20 known
        // points, 2 traps and a boss it is 20 + 25 + 10 + 7.5, rounded to 63, so a band starting
        // at 70 is out of reach.
        const int most = Rounded(known + kSlackWeight + kLengthWeight +
                                 DangerPoints(traps + 2.0 * bosses) + kMargin);
        if (least > highest) {
            outside = least;
        } else if (most < lowest) {
            outside = most;
        }
        return !outside;
    };
    const LevelVerdict verdict = CheckLevel(data, grid, kCountedOrders, wantsRoute, statesUpTo);
    if (!verdict.winnable) {
        return Unrated(verdict);
    }
    // Only one of the two can hold: with a bound outside the band the route was never searched, so
    // it cannot have been cut.
    if (outside || verdict.routeCut) {
        LevelRating rating = Unrated(verdict);
        rating.winnable = true;
        rating.finished = false;
        rating.routeCut = verdict.routeCut;
        rating.winningOrders = verdict.winningOrders;
        rating.rating = outside.value_or(0);
        return rating;
    }
    return Finish(data, grid, verdict);
}

LevelRating RateLevel(const MazeData& data) {
    return RateLevel(data, GridOf(data.mazeTemplate));
}

std::vector<std::string> DescribeRating(const LevelRating& rating) {
    if (!rating.winnable) {
        return {"cannot be won: not rated"};
    }
    const LevelRating::Points& points = rating.points;
    // At the cap the count is only a lower limit, hence the plus sign.
    const std::string orders = rating.winningOrders >= kCountedOrders
                                   ? fmt::format("{}+", kCountedOrders)
                                   : fmt::format("{}", rating.winningOrders);
    return {
        fmt::format("losing first moves {} of {} (+{:.1f})", rating.losingFirstMoves,
                    rating.firstMoves, points.losingFirstMoves),
        rating.slack ? fmt::format("slack {:.0f}% (+{:.1f})", *rating.slack * 100.0, points.slack)
                     : std::string("slack none: no fight on the route (+0.0)"),
        fmt::format("winning routes {} (+{:.1f})", orders, points.winningOrders),
        fmt::format("route length {} (+{:.1f})", rating.routeLength, points.routeLength),
        fmt::format("traps on route {}, bosses on route {} (+{:.1f})", rating.trapsOnRoute,
                    rating.bossesOnRoute, points.trapsAndBosses),
    };
}

}  // namespace mightmaze::maze
