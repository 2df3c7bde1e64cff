#include "maze/LevelGenerator.h"

#include "core/Power.h"
#include "maze/ItemDefinition.h"
#include "maze/MazeLayout.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace mightmaze::maze {

namespace {

constexpr std::string_view kMazePrefix = "Mazes/";
constexpr std::string_view kEnemyPrefix = "Characters/Enemy_";
constexpr std::string_view kBossPrefix = "Characters/Boss_";
// Past this power a multiplier gives way to a sum, so that no order of pick-ups can leave the
// 32-bit range the game counts power in.
constexpr std::int32_t kMultiplyBelow = 10'000'000;
// A try whose route search passes this many states (about 15 ms on one core) is dropped
// unrated, for another plan: the dearest searches, those of open levels with very many routes
// nearly as short as the shortest, would otherwise cost a level up to a second and a half.
constexpr std::size_t kRouteStatesPerTry = 100'000;
// How far the hardness moves after a level rated outside the band.
constexpr double kHardnessStep = 0.07;

// The generator's own dice (SplitMix64), so that a seed gives the same level on every machine
// and library: the standard distributions are not the same everywhere. The seed is mixed before
// it becomes the state: the state moves by a fixed step each throw, so two seeds a few steps
// apart (levelgen's seeds for one level of runs of seed 1, 2, 3 are one step apart) would throw
// the same dice a few throws apart, and after a miss or two the tries could fall into step and
// make the same level.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : m_State(Mix(seed)) {}

    std::uint64_t Next() { return Mix(m_State += kStep); }
    // A whole number from `lowest` to `highest`, both included.
    std::int32_t Range(std::int32_t lowest, std::int32_t highest) {
        if (highest <= lowest) {
            return lowest;
        }
        const auto span = static_cast<std::uint64_t>(highest - lowest) + 1;
        return lowest + static_cast<std::int32_t>(Next() % span);
    }
    // From 0 (included) to 1.
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
    bool Chance(double p) { return Unit() < p; }
    template <class T>
    const T& Pick(const std::vector<T>& list) {
        return list[static_cast<size_t>(Next() % list.size())];
    }

private:
    static constexpr std::uint64_t kStep = 0x9E3779B97F4A7C15ull;

    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t m_State;
};

// The rooms next to `room`, -1 where the grid ends.
std::array<int, 4> NextTo(const LevelGrid& grid, int room) {
    const int row = room / grid.cols;
    const int col = room % grid.cols;
    return {row + 1 < grid.rows ? room + grid.cols : -1, row > 0 ? room - grid.cols : -1,
            col > 0 ? room - 1 : -1, col + 1 < grid.cols ? room + 1 : -1};
}

// An order in which a player could claim every room: each next room touches the rooms before
// it, so the planned route can always be walked.
struct LevelPlan {
    std::vector<int> order;
    // Rooms next to the entry, kept out of the order until half the rooms are planned and made
    // fights: by then their enemies are too strong for a first push, which loses the level.
    std::vector<bool> heldBack;
};

// Of the entry's other neighbours, once the first of them is planned, a share `hardness` (rounded)
// is held back, picked at random: a hard level punishes the wrong first push, an easy one none.
// A share rather than a chance for each: the first moves weigh a third of the rating, and a
// count left to chance would scatter the ratings of one hardness across most of the scale.
LevelPlan PlanOrder(const LevelGrid& grid, double hardness, Dice& dice) {
    const int count = grid.rows * grid.cols;
    LevelPlan plan;
    plan.order.push_back(grid.firstRoom);
    plan.heldBack.assign(static_cast<size_t>(count), false);
    std::vector<bool> claimed(static_cast<size_t>(count), false);
    claimed[static_cast<size_t>(grid.firstRoom)] = true;
    while (static_cast<int>(plan.order.size()) < count) {
        const bool holding = 2 * static_cast<int>(plan.order.size()) < count;
        std::vector<int> frontier;
        std::vector<int> open;
        for (int room = 0; room < count; ++room) {
            if (claimed[static_cast<size_t>(room)]) {
                continue;
            }
            const std::array<int, 4> next = NextTo(grid, room);
            if (std::any_of(next.begin(), next.end(), [&](int other) {
                    return other >= 0 && claimed[static_cast<size_t>(other)];
                })) {
                frontier.push_back(room);
                if (!holding || !plan.heldBack[static_cast<size_t>(room)]) {
                    open.push_back(room);
                }
            }
        }
        const int next = dice.Pick(open.empty() ? frontier : open);
        claimed[static_cast<size_t>(next)] = true;
        plan.order.push_back(next);
        if (plan.order.size() == 2) {
            std::vector<int> others;
            for (int other : NextTo(grid, grid.firstRoom)) {
                if (other >= 0 && other != next) {
                    others.push_back(other);
                }
            }
            auto held = static_cast<size_t>(
                std::lround(hardness * static_cast<double>(others.size())));
            for (; held > 0; --held) {
                const size_t pick = static_cast<size_t>(dice.Next() % others.size());
                plan.heldBack[static_cast<size_t>(others[pick])] = true;
                others.erase(others.begin() + static_cast<std::ptrdiff_t>(pick));
            }
        }
    }
    return plan;
}

// The least power a player can stand next to `room` with, whatever order it claims the rooms
// in: over the ways from the entry, the rooms of `planned` applied and the others taken as
// giving nothing. Every gain adds or multiplies, so fewer rooms claimed never leave more power.
// A sweep over the rooms lengthens the ways by a room at least, so as many sweeps as rooms reach
// every way that enters no room twice; more would only cross a trap again and again, taking a
// subtraction of 1 from a power of millions as many times.
std::int32_t LeastPowerNextTo(const std::vector<SlotData>& slots, const std::vector<bool>& planned,
                              const LevelGrid& grid, int room) {
    constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
    const auto enter = [&](int at, std::int32_t power) -> std::int32_t {
        if (!planned[static_cast<size_t>(at)]) {
            return power;
        }
        const SlotData& slot = slots[static_cast<size_t>(at)];
        if (slot.type == SlotType::Trap) {
            return std::max<std::int32_t>(1, ApplyTrap(power, slot.power).power);
        }
        const std::int64_t after = slot.power.type == PowerType::Mul
                                       ? std::int64_t{power} * slot.power.value
                                       : std::int64_t{power} + slot.power.value;
        return static_cast<std::int32_t>(std::min<std::int64_t>(after, kNone));
    };
    std::vector<std::int32_t> least(slots.size(), kNone);
    least[static_cast<size_t>(grid.firstRoom)] = enter(grid.firstRoom, kStartPower);
    bool lowered = true;
    for (size_t sweep = 0; sweep < slots.size() && lowered; ++sweep) {
        lowered = false;
        for (int at = 0; at < static_cast<int>(slots.size()); ++at) {
            if (at == room || least[static_cast<size_t>(at)] == kNone) {
                continue;
            }
            for (int next : NextTo(grid, at)) {
                if (next < 0 || next == room || next == grid.firstRoom) {
                    continue;
                }
                const std::int32_t power = enter(next, least[static_cast<size_t>(at)]);
                if (power < least[static_cast<size_t>(next)]) {
                    least[static_cast<size_t>(next)] = power;
                    lowered = true;
                }
            }
        }
    }
    std::int32_t lowest = kNone;
    for (int next : NextTo(grid, room)) {
        if (next >= 0) {
            lowest = std::min(lowest, least[static_cast<size_t>(next)]);
        }
    }
    return lowest;
}

// The slots of one level, planned along the plan's order from the start power: every room is
// placed so that the player who claims the rooms in that order wins; `hardness` (0 to 1) makes
// its fights tighter, its traps more and deeper and its pick-ups smaller. An enemy is measured
// against the player's power on the plan at a hard level, and against the least power a player
// can meet it with at an easy one, so that an easy level stays easy in whatever order it is
// played: its shortest route, which rarely follows the plan, keeps a margin in every fight.
std::vector<SlotData> PlanSlots(const LevelPlan& plan, const LevelGrid& grid,
                                const LevelPalette& palette, double hardness, Dice& dice) {
    const std::vector<int>& order = plan.order;
    std::vector<SlotData> slots(order.size());
    std::vector<bool> planned(order.size(), false);
    std::int32_t power = kStartPower;
    int room = grid.firstRoom;
    // An easy level's enemies, ties apart, leave the player a good margin.
    const double highestShare = 0.75 + 0.25 * hardness;
    const auto fight = [&](SlotData& slot, SlotType type, double tieChance, double lowestShare) {
        slot.type = type;
        slot.slotTemplate = dice.Pick(type == SlotType::Boss ? palette.bosses : palette.enemies);
        const double low = std::min(lowestShare, highestShare);
        const double share =
            dice.Chance(tieChance) ? 1.0 : low + (highestShare - low) * dice.Unit();
        const std::int32_t least = std::min(power, LeastPowerNextTo(slots, planned, grid, room));
        const double against = least + (power - least) * hardness;
        const auto enemy = static_cast<std::int32_t>(std::floor(against * share));
        slot.power = {PowerType::Sum, std::max<std::int32_t>(1, enemy)};
        power += slot.power.value;
    };
    const auto gain = [&](SlotData& slot, SlotType type, const engine::TemplateRef& object,
                          double multiplyChance) {
        slot.type = type;
        slot.slotTemplate = object;
        if (power < kMultiplyBelow && dice.Chance(multiplyChance)) {
            slot.power = {PowerType::Mul, dice.Chance(0.8) ? 2 : 3};
            power *= slot.power.value;
        } else {
            const double most = 0.15 + 0.6 * (1.0 - hardness);
            slot.power = {
                PowerType::Sum,
                dice.Range(1, std::max<std::int32_t>(2, static_cast<std::int32_t>(power * most)))};
            power += slot.power.value;
        }
    };
    const auto trap = [&](SlotData& slot) {
        slot.type = SlotType::Trap;
        slot.slotTemplate = palette.trap;
        if (power >= 4 && dice.Chance(0.4)) {
            slot.power = {PowerType::Div, dice.Range(2, std::min<std::int32_t>(4, power / 2))};
            power /= slot.power.value;
        } else {
            const double deepest = 0.3 + 0.55 * hardness;
            const auto loss =
                static_cast<std::int32_t>(power * deepest * (0.5 + 0.5 * dice.Unit()));
            slot.power = {PowerType::Sub, std::clamp<std::int32_t>(loss, 1, power - 1)};
            power -= slot.power.value;
        }
    };

    const double trapChance = 0.03 + 0.22 * hardness;
    const double tieChance = 0.7 * hardness;
    const double lowestShare = 0.2 + 0.7 * hardness;
    int bosses = order.size() >= 12 ? 1 : 0;
    for (size_t at = 0; at < order.size(); ++at) {
        if (at > 0) {
            planned[static_cast<size_t>(order[at - 1])] = true;
        }
        room = order[at];
        SlotData& slot = slots[static_cast<size_t>(room)];
        // The last room of the plan is the level's goal: its strongest boss.
        if (at + 1 == order.size()) {
            fight(slot, SlotType::Boss, 0.1 + 0.8 * hardness, 0.6 + 0.3 * hardness);
            break;
        }
        // A held-back room rolls past every other kind: an enemy.
        const double roll = plan.heldBack[static_cast<size_t>(room)] ? 1.0 : dice.Unit();
        if (at > 0 && power >= 2 && roll < trapChance) {
            trap(slot);
        } else if (roll < trapChance + 0.2) {
            gain(slot, SlotType::Item, palette.item, 0.25);
        } else if (roll < trapChance + 0.27) {
            gain(slot, SlotType::Chest, palette.chest, 0.3);
        } else if (roll < trapChance + 0.34) {
            gain(slot, SlotType::DragonBall, palette.dragonBall, 0.5);
        } else if (at > 2 && bosses > 0 && roll < trapChance + 0.38) {
            --bosses;
            fight(slot, SlotType::Boss, tieChance, 0.7);
        } else {
            fight(slot, SlotType::Enemy, tieChance, lowestShare);
            slot.hasItem = dice.Chance(0.15);
        }
    }
    return slots;
}

// Turns multipliers into additions of 1, the last first, until no order of pick-ups can wrap
// the power: such a level reads the same in every order, and the route search over it stays
// small.
void KeepPowerInRange(std::vector<SlotData>& slots) {
    for (auto slot = slots.rbegin(); slot != slots.rend() && !MorePowerNeverHurts(slots); ++slot) {
        if (slot->type != SlotType::Trap && slot->power.type == PowerType::Mul) {
            slot->power = {PowerType::Sum, 1};
        }
    }
}

// A bonus level's rooms: chests and dragon balls that add or multiply, two of them (a chest and
// a dragon ball, where there are both) holding a skin.
std::vector<SlotData> PlanBonusSlots(size_t rooms, const LevelPalette& palette, Dice& dice) {
    std::vector<SlotData> slots(rooms);
    for (SlotData& slot : slots) {
        const bool chest = dice.Chance(0.5);
        slot.type = chest ? SlotType::Chest : SlotType::DragonBall;
        slot.slotTemplate = chest ? palette.chest : palette.dragonBall;
        slot.power =
            dice.Chance(0.25) ? Power{PowerType::Mul, 2} : Power{PowerType::Sum, dice.Range(1, 12)};
    }
    for (SlotType kind : {SlotType::Chest, SlotType::DragonBall}) {
        std::vector<size_t> ofKind;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].type == kind) {
                ofKind.push_back(i);
            }
        }
        if (!ofKind.empty()) {
            slots[dice.Pick(ofKind)].hasItem = true;
        }
    }
    return slots;
}

// The hardness whose plans rate `rating` on average, read off the ratings of planned 5 x 5
// levels (the largest layout, the dearest to miss with): they rise fast at the easy end, where
// the fights close in on the least power a player meets them with, and slowly at the hard end.
double HardnessFor(double rating) {
    constexpr std::array<std::pair<double, double>, 4> kRatingAtHardness = {
        {{22.0, 0.0}, {38.5, 0.2}, {55.0, 0.6}, {61.0, 0.9}}};
    if (rating <= kRatingAtHardness.front().first) {
        return 0.0;
    }
    for (size_t i = 1; i < kRatingAtHardness.size(); ++i) {
        const auto [high, hardHigh] = kRatingAtHardness[i];
        const auto [low, hardLow] = kRatingAtHardness[i - 1];
        if (rating <= high) {
            return hardLow + (hardHigh - hardLow) * (rating - low) / (high - low);
        }
    }
    return 1.0;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

engine::TemplateRef LevelPalette::FindMaze(std::string_view name) const {
    for (const engine::TemplateRef& maze : mazes) {
        if (maze.name() == name || maze.name() == fmt::format("{}{}", kMazePrefix, name)) {
            return maze;
        }
    }
    return {};
}

engine::Result<LevelPalette> FindPalette(const engine::TemplateRegistry& templates) {
    LevelPalette palette;
    std::vector<std::string> names = templates.names();
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const engine::TemplateRef found = templates.Find(name);
        if (const MazeLayout* layout = found.definition<MazeLayout>()) {
            if (StartsWith(name, kMazePrefix) && layout->FirstRoomIndex() >= 0 &&
                layout->rooms.size() <= static_cast<size_t>(kMaxRooms)) {
                palette.mazes.push_back(found);
            }
        } else if (const ItemDefinition* item = found.definition<ItemDefinition>()) {
            engine::TemplateRef* kind = item->type == SlotType::Item         ? &palette.item
                                        : item->type == SlotType::Chest      ? &palette.chest
                                        : item->type == SlotType::DragonBall ? &palette.dragonBall
                                        : item->type == SlotType::Trap       ? &palette.trap
                                                                             : nullptr;
            if (kind != nullptr && !*kind) {
                *kind = found;
            }
        } else if (StartsWith(name, kEnemyPrefix)) {
            palette.enemies.push_back(found);
        } else if (StartsWith(name, kBossPrefix)) {
            palette.bosses.push_back(found);
        }
    }
    std::vector<std::string> missing;
    if (palette.mazes.empty()) {
        missing.emplace_back("maze layouts");
    }
    for (auto [ref, what] : {std::pair{&palette.item, "an item"},
                             {&palette.chest, "a chest"},
                             {&palette.dragonBall, "a dragon ball"},
                             {&palette.trap, "a trap"}}) {
        if (!*ref) {
            missing.emplace_back(what);
        }
    }
    if (palette.enemies.empty()) {
        missing.emplace_back("enemies (Characters/Enemy_*)");
    }
    if (palette.bosses.empty()) {
        missing.emplace_back("bosses (Characters/Boss_*)");
    }
    if (!missing.empty()) {
        return engine::Error{
            fmt::format("the content has no {} to make levels of", fmt::join(missing, ", "))};
    }
    return palette;
}

engine::Result<Difficulty> ParseDifficulty(std::string_view text) {
    const auto number = [](std::string_view part, int& out) {
        const char* end = part.data() + part.size();
        auto [stop, ec] = std::from_chars(part.data(), end, out);
        return !part.empty() && ec == std::errc() && stop == end && out >= 0 && out <= 100;
    };
    Difficulty band;
    const size_t dash = text.find('-');
    const bool read = dash == std::string_view::npos
                          ? number(text, band.lowest) && number(text, band.highest)
                          : number(text.substr(0, dash), band.lowest) &&
                                number(text.substr(dash + 1), band.highest);
    if (!read || band.lowest > band.highest) {
        return engine::Error{fmt::format(
            "\"{}\" is no difficulty band: give LO-HI, two whole numbers from 0 to 100 with LO "
            "not above HI (\"30-60\")",
            text)};
    }
    return band;
}

engine::Result<GeneratedLevel> GenerateLevel(const LevelRequest& request,
                                             const LevelPalette& palette) {
    const LevelGrid grid = GridOf(request.maze);
    const int count = grid.rows * grid.cols;
    if (count <= 0 || grid.firstRoom < 0 || count > kMaxRooms) {
        return engine::Error{fmt::format(
            "the maze \"{}\" cannot hold a level: it needs an entry room and at most {} rooms",
            request.maze.name(), kMaxRooms)};
    }
    Dice dice(request.seed);
    if (request.isBonus) {
        GeneratedLevel made;
        made.attempts = 1;
        made.data.level = request.level;
        made.data.isBonus = true;
        made.data.mazeTemplate = request.maze;
        made.data.slots = PlanBonusSlots(static_cast<size_t>(count), palette, dice);
        KeepPowerInRange(made.data.slots);
        made.rating = RateLevel(made.data, grid);
        return made;
    }
    const Difficulty band = request.difficulty;
    // The first plan aims at the band's middle.
    double hardness = HardnessFor((band.lowest + band.highest) / 2.0);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        GeneratedLevel made;
        made.attempts = attempt;
        made.data.level = request.level;
        made.data.mazeTemplate = request.maze;
        made.data.slots = PlanSlots(PlanOrder(grid, hardness, dice), grid, palette, hardness, dice);
        KeepPowerInRange(made.data.slots);
        made.rating =
            RateLevelWithin(made.data, grid, band.lowest, band.highest, kRouteStatesPerTry);
        // A level too dear to rate tells nothing of the hardness: the next plan keeps it.
        if (!made.rating.winnable || made.rating.routeCut) {
            continue;
        }
        if (made.rating.rating < band.lowest) {
            hardness = std::min(1.0, hardness + kHardnessStep);
        } else if (made.rating.rating > band.highest) {
            hardness = std::max(0.0, hardness - kHardnessStep);
        } else {
            return made;
        }
    }
    return engine::Error{
        fmt::format("no level of the maze \"{}\" rated {}-{} was found from seed {} in {} tries",
                    request.maze.name(), band.lowest, band.highest, request.seed, kMaxAttempts)};
}

std::string LevelFileText(const MazeData& data) {
    std::string text = fmt::format(
        "{{\n  \"level\": {},\n  \"isBonus\": {},\n  \"mazeTemplate\": \"{}\",\n  \"slots\": [\n",
        data.level, data.isBonus, data.mazeTemplate.name());
    for (size_t i = 0; i < data.slots.size(); ++i) {
        const SlotData& slot = data.slots[i];
        text += fmt::format(
            "    {{\"type\": \"{}\", \"power\": {{\"type\": \"{}\", \"value\": {}}}{}, "
            "\"slotTemplate\": \"{}\"}}{}\n",
            ToString(slot.type), ToString(slot.power.type), slot.power.value,
            slot.hasItem ? ", \"hasItem\": true" : "", slot.slotTemplate.name(),
            i + 1 < data.slots.size() ? "," : "");
    }
    text += "  ]\n}\n";
    return text;
}

}  // namespace mightmaze::maze
