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

}  // namespace

LevelRating RateLevel(const MazeData& data, const LevelGrid& grid) {
    LevelRating rating;
    const LevelVerdict verdict = CheckLevel(data, grid, kCountedOrders);
    rating.winnable = verdict.winnable;
    rating.losingFirstMoves = verdict.losingFirstMoves;
    rating.firstMoves = verdict.firstMoves;
    if (!verdict.winnable) {
        return rating;
    }
    rating.routeLength = static_cast<int>(verdict.route.size());
    for (const RouteStep& step : PlayRoute(data, grid, verdict.route)) {
        if (!step.claims) {
            continue;
        }
        const SlotData& slot = data.slots[static_cast<size_t>(step.room)];
        rating.trapsOnRoute += slot.type == SlotType::Trap ? 1 : 0;
        rating.bossesOnRoute += slot.type == SlotType::Boss ? 1 : 0;
        if (IsCharacterSlot(slot.type)) {
            const double margin = (static_cast<double>(step.powerBefore) - slot.power.value) /
                                  static_cast<double>(slot.power.value);
            rating.slack = rating.slack ? std::min(*rating.slack, margin) : margin;
        }
    }
    rating.winningOrders = verdict.winningOrders;

    LevelRating::Points& points = rating.points;
    points.losingFirstMoves = rating.firstMoves > 0 ? kLosingWeight * rating.losingFirstMoves /
                                                          static_cast<double>(rating.firstMoves)
                                                    : 0.0;
    points.slack =
        rating.slack ? kSlackWeight / (1.0 + std::max(0.0, *rating.slack) / kHalfSlack) : 0.0;
    // One winning order gives the whole points, kCountedOrders or more none.
    const double orders = static_cast<double>(std::max<std::uint64_t>(1, rating.winningOrders));
    points.winningOrders =
        kOrdersWeight *
        std::max(0.0, 1.0 - std::log10(orders) / std::log10(static_cast<double>(kCountedOrders)));
    points.routeLength = kLengthWeight * std::min(1.0, rating.routeLength / kLongRoute);
    points.trapsAndBosses =
        kTrapsWeight *
        std::min(1.0, (rating.trapsOnRoute + 2.0 * rating.bossesOnRoute) / kManyDangers);
    const double sum = points.losingFirstMoves + points.slack + points.winningOrders +
                       points.routeLength + points.trapsAndBosses;
    rating.rating = std::clamp(static_cast<int>(std::lround(sum)), 0, 100);
    return rating;
}

LevelRating RateLevel(const MazeData& data) {
    return RateLevel(data, GridOf(data.mazeTemplate));
}

std::vector<std::string> DescribeRating(const LevelRating& rating) {
    if (!rating.winnable) {
        return {"cannot be won: not rated"};
    }
    const LevelRating::Points& points = rating.points;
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
