#include "maze/RouteSolver.h"

#include "core/Power.h"
#include "engine/Templates.h"
#include "maze/FightRule.h"
#include "maze/Maze.h"
#include "maze/MazeLayout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>
#include <vector>

namespace mightmaze::maze {

namespace {

constexpr std::array<Direction, 4> kDirections = {Direction::Up, Direction::Down, Direction::Left,
                                                  Direction::Right};
// The player's place before the first push: below the maze, at the start point.
constexpr int kOutside = -1;

// One search node's identity. The player always stands in a claimed room, so walking among
// claimed rooms changes only `room`.
struct StateKey {
    std::uint32_t claimed = 0;
    std::int32_t power = 0;
    std::int32_t room = kOutside;

    bool operator==(const StateKey&) const = default;
};

struct StateKeyHash {
    std::size_t operator()(const StateKey& key) const {
        std::uint64_t h =
            (static_cast<std::uint64_t>(key.claimed) << 32) ^ static_cast<std::uint32_t>(key.power);
        h ^= static_cast<std::uint64_t>(key.room + 1) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<std::size_t>(h);
    }
};

struct PackedHash {
    std::size_t operator()(std::uint64_t key) const {
        key ^= key >> 31;
        key *= 0x9E3779B97F4A7C15ull;
        key ^= key >> 29;
        return static_cast<std::size_t>(key);
    }
};

// A hash table with open addressing and linear probing: the searches look up and add hundreds of
// thousands of small keys, where a node-based map spends most of its time allocating nodes and
// following pointers. Key, value and the used mark share one slot, so that a probe touches one
// cache line: the tables outgrow the caches and the searches wait on memory. Pointers into it do
// not survive an insertion.
template <class Key, class Value, class Hash>
class FlatTable {
public:
    FlatTable() { Resize(1024); }

    Value* Find(const Key& key) {
        for (size_t at = Hash{}(key) & m_Mask;; at = (at + 1) & m_Mask) {
            Slot& slot = m_Slots[at];
            if (!slot.used) {
                return nullptr;
            }
            if (slot.key == key) {
                return &slot.value;
            }
        }
    }

    // The value under `key`, made as `fresh` when there was none, and whether it was made.
    std::pair<Value*, bool> Insert(const Key& key, const Value& fresh) {
        if ((m_Count + 1) * 4 > m_Slots.size() * 3) {
            Resize(m_Slots.size() * 2);
        }
        size_t at = Hash{}(key) & m_Mask;
        for (; m_Slots[at].used; at = (at + 1) & m_Mask) {
            if (m_Slots[at].key == key) {
                return {&m_Slots[at].value, false};
            }
        }
        m_Slots[at] = {key, fresh, true};
        ++m_Count;
        return {&m_Slots[at].value, true};
    }

    size_t size() const { return m_Count; }

private:
    struct Slot {
        Key key{};
        Value value{};
        bool used = false;
    };

    void Resize(size_t capacity) {
        std::vector<Slot> slots(capacity);
        std::swap(slots, m_Slots);
        m_Mask = capacity - 1;
        m_Count = 0;
        for (const Slot& slot : slots) {
            if (slot.used) {
                Insert(slot.key, slot.value);
            }
        }
    }

    std::vector<Slot> m_Slots;
    size_t m_Mask = 0;
    size_t m_Count = 0;
};

// What walking into a room does to the player.
struct Entry {
    enum class Kind { Moved, Died, Won } kind = Kind::Died;
    std::uint32_t claimed = 0;
    std::int32_t power = 0;
};

// The level's rules over its grid, with the sets the win tests need.
class Rules {
public:
    Rules(const MazeData& data, const LevelGrid& grid) : m_Data(data), m_Grid(grid) {
        const int count = grid.rows * grid.cols;
        m_AllRooms = count >= kMaxRooms ? ~0u : (1u << count) - 1u;
        for (int i = 0; i < count; ++i) {
            if (IsCharacterSlot(data.slots[static_cast<size_t>(i)].type)) {
                m_FightRooms |= 1u << i;
            }
        }
    }

    bool MorePowerNeverHurts() const { return maze::MorePowerNeverHurts(m_Data.slots); }

    // The room a push leads to, as the maze links its rooms; -1 for none.
    int Neighbour(int room, Direction direction) const {
        const int cols = m_Grid.cols;
        if (room == kOutside) {
            return direction == Direction::Up ? m_Grid.firstRoom : -1;
        }
        switch (direction) {
            case Direction::Up:
                return room / cols == m_Grid.rows - 1 ? -1 : room + cols;
            case Direction::Down:
                return room < cols ? -1 : room - cols;
            case Direction::Left:
                return room % cols == 0 ? -1 : room - 1;
            case Direction::Right:
                return (room + 1) % cols == 0 ? -1 : room + 1;
        }
        return -1;
    }

    Entry Enter(std::uint32_t claimed, std::int32_t power, int room) const {
        const std::uint32_t bit = 1u << room;
        if ((claimed & bit) != 0) {
            return {Entry::Kind::Moved, claimed, power};
        }
        const SlotData& slot = m_Data.slots[static_cast<size_t>(room)];
        const std::uint32_t after = claimed | bit;
        switch (slot.type) {
            case SlotType::Enemy:
            case SlotType::Boss:
                // A boss the player can match is a staged fight it wins, a stronger one a
                // plain fight it loses.
                if (!PlayerWinsFight(power, slot.power.value)) {
                    return {Entry::Kind::Died, claimed, power};
                }
                // The last enemy ends the level before its power is handed over.
                if (IsWon(after)) {
                    return {Entry::Kind::Won, after, power};
                }
                return {Entry::Kind::Moved, after, ApplyGain(power, slot.power)};
            case SlotType::Trap: {
                const TrapOutcome outcome = ApplyTrap(power, slot.power);
                if (outcome.dies) {
                    return {Entry::Kind::Died, claimed, power};
                }
                return Taken(after, outcome.power);
            }
            case SlotType::Item:
            case SlotType::Chest:
            case SlotType::DragonBall:
                return Taken(after, ApplyGain(power, slot.power));
        }
        return {Entry::Kind::Died, claimed, power};
    }

    // With more power never hurting, the power from which the player wins in any order: every
    // fight won and every trap survived even when every trap came first, each division before
    // each subtraction (the order that takes the most); gains only add. Past the 32-bit range
    // there is none.
    std::int64_t PowerThatWinsAnyOrder() const {
        std::int64_t strongest = 1;
        std::int64_t subtracted = 0;
        std::int64_t divided = 1;
        constexpr std::int64_t kPast = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
        for (const SlotData& slot : m_Data.slots) {
            // A division by 0 kills and a multiplication by 0 takes everything, at any power.
            if (slot.power.type == PowerType::Mul || slot.power.type == PowerType::Div) {
                if (slot.power.value == 0) {
                    return kPast;
                }
            }
            if (IsCharacterSlot(slot.type)) {
                strongest = std::max<std::int64_t>(strongest, slot.power.value);
            } else if (slot.type == SlotType::Trap) {
                if (slot.power.type == PowerType::Div) {
                    divided = std::min(kPast, divided * slot.power.value);
                } else {
                    subtracted = std::min(kPast, subtracted + slot.power.value);
                }
            }
        }
        // Under 2^32 times under 2^31: inside 64 bits.
        return divided >= kPast ? kPast : std::min(kPast, (strongest + subtracted) * divided);
    }

    // The rooms still to claim before the level is won: each costs at least one push.
    int Left(std::uint32_t claimed) const {
        const std::uint32_t needed = m_Data.isBonus ? m_AllRooms : m_FightRooms;
        return std::popcount(needed & ~claimed);
    }

private:
    // The game checks the result after every item taken and every enemy defeated.
    bool IsWon(std::uint32_t claimed) const {
        return m_Data.isBonus ? claimed == m_AllRooms : (claimed & m_FightRooms) == m_FightRooms;
    }
    Entry Taken(std::uint32_t claimed, std::int32_t power) const {
        return {IsWon(claimed) ? Entry::Kind::Won : Entry::Kind::Moved, claimed, power};
    }

    const MazeData& m_Data;
    LevelGrid m_Grid;
    std::uint32_t m_AllRooms = 0;
    std::uint32_t m_FightRooms = 0;
};

// The two searches of one level. Whether a level can still be won does not depend on where the
// player stands: the claimed rooms form one connected patch that is crossed freely, so any room
// next to it can be entered next. `CanWin` searches that smaller space, a graph without cycles
// (every step claims a room), and remembers every answer. The route search then walks the full
// (room, claimed, power) space best-first by pushes made plus enemies (or, in a bonus level,
// rooms) still to claim, a count that never overestimates the pushes left, so the first win it
// reaches is a shortest one; states from which the level is lost are never queued.
class Solver {
public:
    Solver(const Rules& rules, const LevelGrid& grid)
        : m_Rules(rules),
          m_MorePowerNeverHurts(rules.MorePowerNeverHurts()),
          m_WinsFrom(m_MorePowerNeverHurts ? rules.PowerThatWinsAnyOrder()
                                           : std::numeric_limits<std::int64_t>::max()) {
        const int count = grid.rows * grid.cols;
        for (int room = 0; room < count; ++room) {
            std::uint32_t links = 0;
            for (Direction direction : kDirections) {
                const int next = rules.Neighbour(room, direction);
                if (next >= 0) {
                    links |= 1u << next;
                }
            }
            m_Links.push_back(links);
        }
    }

    bool CanWin(std::uint32_t claimed, std::int32_t power) {
        // With more power never hurting, the bounds of the claimed rooms hold every answer
        // worked out, so the answers by power are kept only when it can hurt.
        if (power >= m_WinsFrom) {
            return true;
        }
        const std::uint64_t key = Pack(claimed, power);
        if (m_MorePowerNeverHurts) {
            const Bounds& bounds = *m_Bounds.Insert(claimed, Bounds{}).first;
            if (power >= bounds.weakestWinning) {
                return true;
            }
            if (power <= bounds.strongestLosing) {
                return false;
            }
            ++m_BoundedStates;
        } else if (const std::uint8_t* known = m_CanWin.Find(key)) {
            return *known != 0;
        }
        const std::uint32_t frontier = Frontier(claimed);
        bool wins = false;
        for (std::uint32_t rest = frontier; rest != 0 && !wins; rest &= rest - 1) {
            const Entry entry = m_Rules.Enter(claimed, power, std::countr_zero(rest));
            wins = entry.kind == Entry::Kind::Won ||
                   (entry.kind == Entry::Kind::Moved && CanWin(entry.claimed, entry.power));
        }
        // Looked up again: the recursion may have moved the table's entries.
        if (!m_MorePowerNeverHurts) {
            m_CanWin.Insert(key, wins ? 1 : 0);
        } else {
            Bounds& bounds = *m_Bounds.Find(claimed);
            if (wins) {
                bounds.weakestWinning = std::min<std::int64_t>(bounds.weakestWinning, power);
            } else {
                bounds.strongestLosing = std::max<std::int64_t>(bounds.strongestLosing, power);
            }
        }
        return wins;
    }

    // A shortest winning route from before the first push; empty when there is none, or when
    // the states explored pass `statesUpTo` (above 0) first, which sets `cut`.
    std::vector<Direction> ShortestRoute(std::int32_t& finalPower, std::size_t statesUpTo,
                                         bool& cut) {
        struct Node {
            StateKey key;
            std::int32_t parent;
            std::int32_t pushes;
            Direction direction;
        };
        std::vector<Node> nodes{{{0, kStartPower, kOutside}, -1, 0, Direction::Up}};
        // Open nodes by pushes made plus the lower bound of pushes left.
        std::vector<std::vector<std::int32_t>> open(1, {0});
        FlatTable<StateKey, std::int32_t, StateKeyHash> fewest;
        fewest.Insert(nodes[0].key, 0);
        // With more power never hurting, a node is worth expanding only when it is stronger
        // than every node of its room and claimed rooms expanded before it: those were reached
        // in no more pushes (for one room and claimed rooms the nodes come out by pushes made),
        // so whatever it can still do, they can in as few.
        FlatTable<std::uint64_t, std::int32_t, PackedHash> strongest;

        for (size_t bound = 0; bound < open.size(); ++bound) {
            for (size_t at = 0; at < open[bound].size(); ++at) {
                if (statesUpTo > 0 &&
                    m_CanWin.size() + m_BoundedStates + nodes.size() > statesUpTo) {
                    m_RouteStates = nodes.size();
                    cut = true;
                    return {};
                }
                const std::int32_t index = open[bound][at];
                const Node node = nodes[static_cast<size_t>(index)];
                if (*fewest.Find(node.key) < node.pushes) {
                    continue;
                }
                if (m_MorePowerNeverHurts) {
                    const std::uint64_t place =
                        Pack(node.key.claimed, static_cast<std::int32_t>(node.key.room));
                    auto [seen, added] = strongest.Insert(place, node.key.power);
                    if (!added && *seen >= node.key.power) {
                        continue;
                    }
                    *seen = node.key.power;
                }
                for (Direction direction : kDirections) {
                    const int room = m_Rules.Neighbour(node.key.room, direction);
                    if (room < 0) {
                        continue;
                    }
                    const Entry entry = m_Rules.Enter(node.key.claimed, node.key.power, room);
                    if (entry.kind == Entry::Kind::Won) {
                        finalPower = entry.power;
                        return RouteTo(nodes, index, direction);
                    }
                    // A walk among claimed rooms keeps the outcome of the node, which was queued
                    // because the level can still be won from it.
                    if (entry.kind == Entry::Kind::Died ||
                        (entry.claimed != node.key.claimed && !CanWin(entry.claimed, entry.power))) {
                        continue;
                    }
                    const StateKey to{entry.claimed, entry.power, room};
                    // Nodes come out in the order of pushes made plus pushes left at least, which
                    // never falls from a node to its child: a node expanded before with as much
                    // power took no more pushes than this one.
                    if (m_MorePowerNeverHurts) {
                        const std::int32_t* seen = strongest.Find(Pack(to.claimed, room));
                        if (seen != nullptr && *seen >= to.power) {
                            continue;
                        }
                    }
                    const std::int32_t pushes = node.pushes + 1;
                    auto [best, added] = fewest.Insert(to, pushes);
                    if (!added && *best <= pushes) {
                        continue;
                    }
                    *best = pushes;
                    const size_t estimate = static_cast<size_t>(pushes + m_Rules.Left(to.claimed));
                    if (open.size() <= estimate) {
                        open.resize(estimate + 1);
                    }
                    open[estimate].push_back(static_cast<std::int32_t>(nodes.size()));
                    nodes.push_back({to, index, pushes, direction});
                }
            }
        }
        m_RouteStates = nodes.size();
        return {};
    }

    // The winning orders from this state on, which CanWin says exist; a count past `cap`, or a
    // search past kCountingStates states, gives `cap`.
    std::uint64_t CountOrders(std::uint32_t claimed, std::int32_t power, std::uint64_t cap) {
        const std::uint64_t key = Pack(claimed, power);
        if (const std::uint64_t* known = m_Orders.Find(key)) {
            return *known;
        }
        if (m_Orders.size() >= kCountingStates) {
            return cap;
        }
        std::uint64_t orders = 0;
        const std::uint32_t frontier = Frontier(claimed);
        for (std::uint32_t rest = frontier; rest != 0 && orders < cap; rest &= rest - 1) {
            const Entry entry = m_Rules.Enter(claimed, power, std::countr_zero(rest));
            if (entry.kind == Entry::Kind::Won) {
                ++orders;
            } else if (entry.kind == Entry::Kind::Moved && CanWin(entry.claimed, entry.power)) {
                orders += CountOrders(entry.claimed, entry.power, cap);
            }
        }
        orders = std::min(orders, cap);
        m_Orders.Insert(key, orders);
        return orders;
    }

    std::size_t StatesExplored() const {
        return m_CanWin.size() + m_BoundedStates + m_RouteStates;
    }

private:
    // The counting of winning orders stops there: enough to tell a level of few routes from one
    // of very many, in a bounded time.
    static constexpr std::size_t kCountingStates = 20'000;

    // The unclaimed rooms next to the claimed patch.
    std::uint32_t Frontier(std::uint32_t claimed) const {
        std::uint32_t frontier = 0;
        for (std::uint32_t rest = claimed; rest != 0; rest &= rest - 1) {
            frontier |= m_Links[static_cast<size_t>(std::countr_zero(rest))];
        }
        return frontier & ~claimed;
    }

    static std::uint64_t Pack(std::uint32_t claimed, std::int32_t power) {
        return (static_cast<std::uint64_t>(claimed) << 32) | static_cast<std::uint32_t>(power);
    }

    template <class Nodes>
    std::vector<Direction> RouteTo(const Nodes& nodes, std::int32_t index, Direction last) {
        m_RouteStates = nodes.size();
        std::vector<Direction> route{last};
        for (; nodes[static_cast<size_t>(index)].parent >= 0;
             index = nodes[static_cast<size_t>(index)].parent) {
            route.push_back(nodes[static_cast<size_t>(index)].direction);
        }
        return {route.rbegin(), route.rend()};
    }

    // With more power never hurting: per claimed rooms, the least power known to win and the
    // most known to lose.
    struct Bounds {
        std::int64_t weakestWinning = std::numeric_limits<std::int64_t>::max();
        std::int64_t strongestLosing = std::numeric_limits<std::int64_t>::min();
    };

    const Rules& m_Rules;
    const bool m_MorePowerNeverHurts;
    // From this power on every order of the rooms left wins: no table is needed.
    const std::int64_t m_WinsFrom;
    FlatTable<std::uint32_t, Bounds, PackedHash> m_Bounds;
    // The rooms each room links to.
    std::vector<std::uint32_t> m_Links;
    FlatTable<std::uint64_t, std::uint8_t, PackedHash> m_CanWin;
    FlatTable<std::uint64_t, std::uint64_t, PackedHash> m_Orders;
    // The (claimed rooms, power) pairs worked out under the bounds.
    std::size_t m_BoundedStates = 0;
    std::size_t m_RouteStates = 0;
};

}  // namespace

bool MorePowerNeverHurts(const std::vector<SlotData>& slots) {
    double added = kStartPower;
    double multiplied = 1.0;
    for (const SlotData& slot : slots) {
        if (slot.power.value < 0) {
            return false;
        }
        if (slot.type == SlotType::Trap) {
            continue;
        }
        if (slot.power.type == PowerType::Mul) {
            multiplied *= std::max(1, slot.power.value);
        } else {
            added += slot.power.value;
        }
    }
    // Every addition before every multiplication is the largest any order reaches.
    return added * multiplied <= std::numeric_limits<std::int32_t>::max();
}

namespace {

bool GridFits(const MazeData& data, const LevelGrid& grid) {
    const int count = grid.rows * grid.cols;
    return grid.rows > 0 && grid.cols > 0 && count <= kMaxRooms &&
           static_cast<size_t>(count) == data.slots.size() && grid.firstRoom >= 0 &&
           grid.firstRoom < count;
}

}  // namespace

std::string_view ToString(Direction direction) {
    switch (direction) {
        case Direction::Up:
            return "up";
        case Direction::Down:
            return "down";
        case Direction::Left:
            return "left";
        case Direction::Right:
            return "right";
    }
    return "?";
}

std::string RouteText(const std::vector<Direction>& route) {
    std::string text;
    for (Direction direction : route) {
        if (!text.empty()) {
            text += ' ';
        }
        text += ToString(direction);
    }
    return text;
}

LevelGrid GridOf(const Maze& maze) {
    return {maze.Rows(), maze.Cols(), maze.IndexOf(maze.FirstRoom())};
}

LevelGrid GridOf(const engine::TemplateRef& mazeTemplate) {
    const MazeLayout* layout = mazeTemplate.definition<MazeLayout>();
    return layout != nullptr ? LevelGrid{layout->rows, layout->cols, layout->FirstRoomIndex()}
                             : LevelGrid{};
}

std::vector<Direction> FindRoute(const MazeData& data) {
    const LevelGrid grid = GridOf(data.mazeTemplate);
    if (!GridFits(data, grid)) {
        return {};
    }
    const Rules rules(data, grid);
    Solver solver(rules, grid);
    std::int32_t finalPower = 0;
    bool cut = false;
    return solver.ShortestRoute(finalPower, 0, cut);
}

LevelVerdict CheckLevel(const MazeData& data, const LevelGrid& grid, std::uint64_t countOrdersUpTo,
                        const std::function<bool(const LevelVerdict&)>& wantsRoute,
                        std::size_t statesUpTo) {
    LevelVerdict verdict;
    if (!GridFits(data, grid)) {
        return verdict;
    }
    const Rules rules(data, grid);
    Solver solver(rules, grid);

    const Entry entry = rules.Enter(0, kStartPower, grid.firstRoom);
    if (countOrdersUpTo > 0) {
        verdict.winningOrders =
            entry.kind == Entry::Kind::Won ? 1
            : entry.kind == Entry::Kind::Moved && solver.CanWin(entry.claimed, entry.power)
                ? solver.CountOrders(entry.claimed, entry.power, countOrdersUpTo)
                : 0;
    }
    if (entry.kind == Entry::Kind::Moved) {
        for (Direction direction : kDirections) {
            const int room = rules.Neighbour(grid.firstRoom, direction);
            if (room < 0) {
                continue;
            }
            ++verdict.firstMoves;
            const Entry first = rules.Enter(entry.claimed, entry.power, room);
            if (first.kind == Entry::Kind::Died ||
                (first.kind == Entry::Kind::Moved && !solver.CanWin(first.claimed, first.power))) {
                ++verdict.losingFirstMoves;
            }
        }
    } else {
        verdict.firstMoves = 1;
        verdict.losingFirstMoves = entry.kind == Entry::Kind::Died ? 1 : 0;
    }

    if (wantsRoute) {
        const bool winnable =
            entry.kind == Entry::Kind::Won ||
            (entry.kind == Entry::Kind::Moved && solver.CanWin(entry.claimed, entry.power));
        if (!winnable) {
            verdict.statesExplored = solver.StatesExplored();
            return verdict;
        }
        verdict.winnable = true;
        if (!wantsRoute(verdict)) {
            verdict.statesExplored = solver.StatesExplored();
            return verdict;
        }
    }
    verdict.route =
        solver.ShortestRoute(verdict.finalPower, wantsRoute ? statesUpTo : 0, verdict.routeCut);
    verdict.winnable = verdict.winnable || !verdict.route.empty();
    verdict.statesExplored = solver.StatesExplored();
    return verdict;
}

std::vector<RouteStep> PlayRoute(const MazeData& data, const LevelGrid& grid,
                                 const std::vector<Direction>& route) {
    std::vector<RouteStep> steps;
    if (!GridFits(data, grid)) {
        return steps;
    }
    const Rules rules(data, grid);
    std::uint32_t claimed = 0;
    std::int32_t power = kStartPower;
    int room = kOutside;
    for (Direction direction : route) {
        const int next = rules.Neighbour(room, direction);
        if (next < 0) {
            break;
        }
        const Entry entry = rules.Enter(claimed, power, next);
        steps.push_back({next, entry.claimed != claimed, power,
                         entry.kind == Entry::Kind::Died ? power : entry.power});
        if (entry.kind != Entry::Kind::Moved) {
            break;
        }
        claimed = entry.claimed;
        power = entry.power;
        room = next;
    }
    return steps;
}

LevelVerdict CheckLevel(const MazeData& data) {
    return CheckLevel(data, GridOf(data.mazeTemplate));
}

}  // namespace mightmaze::maze
