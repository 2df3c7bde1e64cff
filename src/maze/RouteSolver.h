// Proves whether a level can be won: searches every move a player starting at power 3 (no pet,
// no double power) can make through the maze and returns the shortest winning route. The level
// checker and the bot use it; fights are decided by the game's own rule (FightRule.h).
#pragma once

#include "maze/MazeData.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class TemplateRef;
}

namespace mightmaze {
class Maze;
}

namespace mightmaze::maze {

// A joystick push, as the maze accepts it.
enum class Direction : std::uint8_t { Up, Down, Left, Right };

std::string_view ToString(Direction direction);
// "up right right down".
std::string RouteText(const std::vector<Direction>& route);

// What the search needs of a maze: its size and entry room, in room order (row by row from the
// bottom, each row from left to right).
struct LevelGrid {
    int rows = 0;
    int cols = 0;
    // -1 when the maze has no entry room; such a maze cannot be entered.
    int firstRoom = -1;
};

// The grid a built maze has.
LevelGrid GridOf(const Maze& maze);
// The grid of a maze template, from the layout it was registered with (the layout the game
// builds the maze from). An empty template, or one registered without a layout, gives an empty
// grid.
LevelGrid GridOf(const engine::TemplateRef& mazeTemplate);

// The checker keeps the claimed rooms in one 32-bit set.
inline constexpr int kMaxRooms = 32;
inline constexpr std::int32_t kStartPower = 3;

// True when more power can never hurt: no operand is negative and no order of pick-ups can wrap
// the power past the 32-bit range. A stronger player then wins every fight, survives every trap
// and wins every level a weaker one does, with the same rooms claimed, and the search is much
// smaller.
bool MorePowerNeverHurts(const std::vector<SlotData>& slots);

struct LevelVerdict {
    bool winnable = false;
    // The shortest winning route, from the first push up into the entry room; empty when the
    // level cannot be won.
    std::vector<Direction> route;
    // The player's power when the level is won (a normal level's last enemy gives none).
    std::int32_t finalPower = 0;
    // Of the pushes the player can make from the entry room (or of the entry itself, when the
    // entry room already decides the level), those after which the level can no longer be won.
    int losingFirstMoves = 0;
    // The pushes the player can make at that point (the entry alone, when it decides the level).
    int firstMoves = 0;
    // The orders in which the rooms can be claimed so that the level is won (walks through
    // claimed rooms do not count), counted up to the cap CheckLevel was given (a level with more
    // counts as the cap); 0 when no count was asked for or the level cannot be won.
    std::uint64_t winningOrders = 0;
    // States the search visited: (claimed rooms, power) pairs whose outcome it worked out, and
    // (room, claimed rooms, power) states the route search queued.
    std::size_t statesExplored = 0;
    // The route search stopped at the states CheckLevel allowed before it found the route: the
    // level is winnable, but the verdict holds no route.
    bool routeCut = false;
};

// Plays the level's rules on its slots: a normal level (`data.isBonus` false) is won when no
// enemy or boss is left, a bonus level when every room is claimed. A grid that does not match
// the slots, has no entry room or more than kMaxRooms rooms gives an unwinnable verdict.
// With `countOrdersUpTo` above 0, the winning orders are counted too. `wantsRoute`, when given,
// is asked once the level is known to be winnable, with the first moves and the winning orders
// worked out: when it says no, the route search (the dearest part) is skipped and the verdict
// holds no route, though `winnable` is true. With `statesUpTo` above 0 and `wantsRoute` given,
// the route search stops once the states explored pass that many (`routeCut`): a caller that
// can do without the level bounds its cost.
LevelVerdict CheckLevel(const MazeData& data, const LevelGrid& grid,
                        std::uint64_t countOrdersUpTo = 0,
                        const std::function<bool(const LevelVerdict&)>& wantsRoute = {},
                        std::size_t statesUpTo = 0);
// The same, with the grid read from the level's maze template.
LevelVerdict CheckLevel(const MazeData& data);
// Only the shortest winning route (empty when there is none), for a player that needs no
// verdict: what the bot walks.
std::vector<Direction> FindRoute(const MazeData& data);

// One push of a route played on the level's rules.
struct RouteStep {
    int room = -1;
    // The room's slot was taken by this push (not a walk through a claimed room).
    bool claims = false;
    std::int32_t powerBefore = 0;
    std::int32_t powerAfter = 0;
};

// The pushes of `route` from before the first push, as the rules play them; it stops at a push
// that leads nowhere, kills the player or wins the level (that push included).
std::vector<RouteStep> PlayRoute(const MazeData& data, const LevelGrid& grid,
                                 const std::vector<Direction>& route);

}  // namespace mightmaze::maze
