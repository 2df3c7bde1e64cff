/*
 * Checks the maze built from a layout and a list of slots: neighbour links, drawing order, room
 * content, and the way through it. The movement tests drive the maze directly with SetCurrentRoom,
 * with no player walking. Its current and previous rooms then decide which room a direction leads
 * to, where a revive takes place and which labels show. Rooms are numbered along the rows from the
 * bottom left, so in the 3 x 3 maze up adds 3, right adds 1, and room 1 is the entry. Before the
 * first move there is no current room, and up leads into the entry.
 */
#include "MazeTestSupport.h"
#include "engine/Log.h"
#include "engine/ParticleRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"

#include "TestNames.h"
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace mightmaze::testing {
namespace {

// Up is positive y. The lengths matter, because a direction is recognised only when it equals one
// of these: (0, 0.999) leads nowhere in the cases below.
constexpr engine::Vec2 kUp{0.0f, 1.0f};
constexpr engine::Vec2 kDown{0.0f, -1.0f};
constexpr engine::Vec2 kLeft{-1.0f, 0.0f};
constexpr engine::Vec2 kRight{1.0f, 0.0f};

TEST_F(MazeGridTest, ShippedTemplatesRegisterWithoutFaults) {
    // ADD_FAILURE does not stop the test, so every faulty file is listed in one run.
    for (const engine::Error& fault : m_Faults) {
        ADD_FAILURE() << fault.message;
    }
    for (const char* name : {"Mazes/Maze_3x3", "Mazes/Maze_3x4", "Mazes/Maze_4x4", "Slots/Item",
                             "Slots/Chest", "Slots/DragonBall", "Slots/Trap"}) {
        EXPECT_TRUE(m_Engine.templates().Contains(name)) << name;
    }
}

// Expected neighbours of one room as indexes, with -1 where the grid ends, which is also what
// IndexOf gives for an empty link.
struct LinkCase {
    const char* maze;
    int rooms;
    int room;
    int left, right, up, down;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.maze << " room " << c.room;
}

class MazeLinkTest : public MazeGridTest, public ::testing::WithParamInterface<LinkCase> {};

// Links are turned into indexes before the comparison, so a failure names the wrong room instead
// of showing two addresses.
TEST_P(MazeLinkTest, LinksNeighboursAndStandPoints) {
    const LinkCase& c = GetParam();
    Maze* maze = BuildItemMaze(c.maze, c.rooms);
    ASSERT_NE(maze, nullptr);
    ASSERT_EQ(maze->RoomCount(), c.rooms);
    const Room* room = maze->GetRoom(c.room);
    EXPECT_EQ(maze->IndexOf(room->left.Get()), c.left);
    EXPECT_EQ(maze->IndexOf(room->right.Get()), c.right);
    EXPECT_EQ(maze->IndexOf(room->up.Get()), c.up);
    EXPECT_EQ(maze->IndexOf(room->down.Get()), c.down);
    // The stand points are taken by position, as the first and second child of the room, so a
    // child inserted before them would break this.
    EXPECT_EQ(room->point1.Get(), room->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(room->point2.Get(), room->transform()->GetChild(1)->gameObject());
}

// The 3 x 4 maze has rows of four. Room 7 is the last of the middle row: 6 to its left, nothing to
// its right, 7 + 4 = 11 above and 7 - 4 = 3 below. The other cases sit at corners, on an edge and
// in the centre.
INSTANTIATE_TEST_SUITE_P(Grids, MazeLinkTest,
                         ::testing::Values(LinkCase{"Mazes/Maze_3x4", 12, 7, 6, -1, 11, 3},
                                           LinkCase{"Mazes/Maze_3x4", 12, 8, -1, 9, -1, 4},
                                           LinkCase{"Mazes/Maze_3x4", 12, 11, 10, -1, -1, 7},
                                           LinkCase{"Mazes/Maze_3x4", 12, 0, -1, 1, 4, -1},
                                           LinkCase{"Mazes/Maze_3x3", 9, 4, 3, 5, 7, 1},
                                           LinkCase{"Mazes/Maze_3x3", 9, 2, 1, -1, 5, -1}),
    mmtest::ParamName());

// The expected sorting order per room, listed by room index. The length of the list also gives the
// number of rooms to build.
struct OrderCase {
    const char* maze;
    std::vector<int> orders;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.maze;
}

class MazeOrderTest : public MazeGridTest, public ::testing::WithParamInterface<OrderCase> {};

// Compares the order the room reports with the order set on the renderers of its content, so that
// neither can change without the other.
TEST_P(MazeOrderTest, DrawsEveryContentRendererAtItsRoomOrder) {
    const OrderCase& c = GetParam();
    Maze* maze = BuildItemMaze(c.maze, static_cast<int>(c.orders.size()));
    ASSERT_NE(maze, nullptr);
    for (int i = 0; i < maze->RoomCount(); ++i) {
        const Room* room = maze->GetRoom(i);
        EXPECT_EQ(room->Order(), c.orders[static_cast<size_t>(i)]) << "room " << i;
        // CurrentSlot gives the slot interface. The cast to BaseItem is needed to reach the child
        // renderers, and it gives null for content of another kind.
        auto* content = dynamic_cast<BaseItem*>(room->CurrentSlot());
        ASSERT_NE(content, nullptr);
        // The label is hidden after Init and must be set all the same.
        for (engine::Renderer* renderer :
             content->GetComponentsInChildren<engine::Renderer>(true)) {
            EXPECT_EQ(renderer->sortingLayerName(), "Character") << "room " << i;
            EXPECT_EQ(renderer->sortingOrder(), c.orders[static_cast<size_t>(i)]) << "room " << i;
        }
    }
}

// The order falls towards the last room, which has 0, so lower rooms draw in front of those above
// them. In both mazes a value repeats after every third room: rooms 2 and 3 share 4 in the smaller
// maze and 6 in the larger.
INSTANTIATE_TEST_SUITE_P(Grids, MazeOrderTest,
                         ::testing::Values(OrderCase{"Mazes/Maze_3x3", {6, 5, 4, 4, 3, 2, 2, 1, 0}},
                                           OrderCase{"Mazes/Maze_3x4",
                                                     {8, 7, 6, 6, 5, 4, 4, 3, 2, 2, 1, 0}}),
    mmtest::ParamName());

// Setting the room order on content has to leave out effect renderers. Room 0 suits the check
// because its order is 6: a glow that had been overwritten would show 6 instead of 0, while the
// ball's own sprite must have it.
TEST_F(MazeGridTest, VfxRenderersKeepTheirOwnLayerAndOrder) {
    Maze* maze = Build("Mazes/Maze_3x3",
                       std::vector<SlotData>(9, Slot(m_Engine, SlotType::DragonBall,
                                                     {PowerType::Mul, 2}, "Slots/DragonBall")));
    ASSERT_NE(maze, nullptr);
    auto* ball = dynamic_cast<BaseItem*>(maze->GetRoom(0)->CurrentSlot());
    ASSERT_NE(ball, nullptr);
    auto* glow = ball->GetComponentInChildren<engine::ParticleRenderer>(true);
    ASSERT_NE(glow, nullptr);
    // The tag is checked along with the layer and order, so a template that lost it fails here by
    // name.
    EXPECT_TRUE(glow->gameObject()->CompareTag("Vfx"));
    EXPECT_EQ(glow->sortingLayerName(), "Vfx");
    EXPECT_EQ(glow->sortingOrder(), 0);
    EXPECT_EQ(ball->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 6);
}

// One question to the maze: after entering these rooms, where does this direction lead?
struct DirectionCase {
    engine::Vec2 direction;
    // Rooms entered before asking, in order; the expected answer (-1: none).
    std::vector<int> entered;
    int expected;
};

void PrintTo(const DirectionCase& c, std::ostream* out) {
    *out << "(" << c.direction.x << ", " << c.direction.y << ") after " << c.entered.size()
         << " moves";
}

class MazeTargetTest : public MazeGridTest, public ::testing::WithParamInterface<DirectionCase> {};

// SetCurrentRoom is called for each listed room without asking whether a move could reach it, so
// the lists have to describe a possible way themselves.
TEST_P(MazeTargetTest, GetTargetRoom) {
    const DirectionCase& c = GetParam();
    Maze* maze = BuildItemMaze("Mazes/Maze_3x3", 9);
    ASSERT_NE(maze, nullptr);
    for (int room : c.entered) {
        maze->SetCurrentRoom(maze->GetRoom(room));
    }
    EXPECT_EQ(maze->IndexOf(maze->GetTargetRoom(c.direction)), c.expected);
}

// With no current room only up has a target. Left and right give none although the entry room has
// neighbours on both sides, because the player is still outside the grid.
INSTANTIATE_TEST_SUITE_P(BeforeTheFirstMove, MazeTargetTest,
                         ::testing::Values(DirectionCase{kUp, {}, 1}, DirectionCase{kDown, {}, -1},
                                           DirectionCase{kLeft, {}, -1},
                                           DirectionCase{kRight, {}, -1},
                                           DirectionCase{{0.0f, 0.0f}, {}, -1},
                                           DirectionCase{{1.0f, 1.0f}, {}, -1}),
    mmtest::ParamName());

// From room 1, up leads to 1 + 3 = 4, while down gives nothing: the entry room cannot be left the
// way it was entered. From the centre, where all four neighbours exist, diagonals, a zero vector
// and a slightly short one still give no target, so the direction is never rounded to the nearest
// side.
INSTANTIATE_TEST_SUITE_P(
    InsideTheGrid, MazeTargetTest,
    ::testing::Values(DirectionCase{kUp, {1}, 4}, DirectionCase{kLeft, {1}, 0},
                      DirectionCase{kRight, {1}, 2}, DirectionCase{kDown, {1}, -1},
                      DirectionCase{kUp, {1, 4, 7}, -1}, DirectionCase{kRight, {1, 2}, -1},
                      DirectionCase{kDown, {1, 4}, 1}, DirectionCase{{0.7f, 0.7f}, {1, 4}, -1},
                      DirectionCase{{-1.0f, 1.0f}, {1, 4}, -1},
                      DirectionCase{{0.0f, 0.999f}, {1, 4}, -1},
                      DirectionCase{{0.0f, 0.0f}, {1, 4}, -1}),
    mmtest::ParamName());

TEST_F(MazeGridTest, RevivePointIsTheRoomLeftByTheLastMove) {
    Maze* maze = BuildItemMaze("Mazes/Maze_3x3", 9);
    ASSERT_NE(maze, nullptr);
    const engine::Vec3 start = maze->StartPoint();
    EXPECT_EQ(maze->RevivePoint(), start);

    maze->SetCurrentRoom(maze->GetRoom(1));
    // Entering the first room leaves no room behind, so the revive point stays at the start. Only
    // the second move gives it a room to return to.
    EXPECT_EQ(maze->RevivePoint(), start);

    maze->SetCurrentRoom(maze->GetRoom(4));
    EXPECT_EQ(maze->RevivePoint(), maze->GetRoom(1)->Position());
    EXPECT_EQ(maze->PreviousRoom(), maze->GetRoom(1));
}

// Both rooms of the history have to be cleared. A previous room that survived would give a revive
// point inside the grid on the next attempt.
TEST_F(MazeGridTest, ResetForgetsTheWayAndTheEntryWorksAgain) {
    Maze* maze = BuildItemMaze("Mazes/Maze_3x3", 9);
    ASSERT_NE(maze, nullptr);
    maze->SetCurrentRoom(maze->GetRoom(1));
    maze->SetCurrentRoom(maze->GetRoom(4));

    maze->Reset();
    EXPECT_EQ(maze->CurrentRoom(), nullptr);
    EXPECT_EQ(maze->PreviousRoom(), nullptr);
    EXPECT_EQ(maze->RevivePoint(), maze->StartPoint());
    for (int i = 0; i < maze->RoomCount(); ++i) {
        EXPECT_FALSE(LabelShown(*maze->GetRoom(i))) << "room " << i;
    }
    // Left would lead to room 3 if room 4 were still current.
    EXPECT_EQ(maze->GetTargetRoom(kLeft), nullptr);
    EXPECT_EQ(maze->GetTargetRoom(kUp), maze->GetRoom(1));

    // A revive before any further move puts the player at the start point.
    maze->SetCurrentRoom(maze->GetRoom(1));
    maze->ResetRoom();
    EXPECT_EQ(maze->RevivePoint(), maze->StartPoint());
}

// After the way 1, 4, 7 the player falls in room 7, and room 4 becomes both the current and the
// previous room. Up then leads to 7 again, so the same room can be tried once more.
TEST_F(MazeGridTest, ResetRoomStepsBackToThePreviousRoom) {
    Maze* maze = BuildItemMaze("Mazes/Maze_3x3", 9);
    ASSERT_NE(maze, nullptr);
    maze->SetCurrentRoom(maze->GetRoom(1));
    maze->SetCurrentRoom(maze->GetRoom(4));
    maze->SetCurrentRoom(maze->GetRoom(7));

    maze->ResetRoom();
    EXPECT_EQ(maze->CurrentRoom(), maze->GetRoom(4));
    EXPECT_EQ(maze->PreviousRoom(), maze->GetRoom(4));
    EXPECT_EQ(maze->RevivePoint(), maze->GetRoom(4)->Position());
    // The zone of the room stepped back to shows; the room itself was hidden with the zone of
    // the room where the player fell.
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) {
        EXPECT_TRUE(LabelShown(*maze->GetRoom(i))) << "room " << i;
    }
    EXPECT_FALSE(LabelShown(*maze->GetRoom(4)));
    EXPECT_EQ(maze->GetTargetRoom(kUp), maze->GetRoom(7));
}

TEST_F(MazeGridTest, ReviveInTheEntryRoomLeadsThroughTheEntryAgain) {
    Maze* maze = BuildItemMaze("Mazes/Maze_3x3", 9);
    ASSERT_NE(maze, nullptr);
    maze->SetCurrentRoom(maze->GetRoom(1));

    maze->ResetRoom();
    // The revived player stands at the start point, below the grid: up must lead into the entry
    // room, not into the room above it.
    EXPECT_EQ(maze->RevivePoint(), maze->StartPoint());
    // Current must be empty here: with room 1 still current, up would give room 4.
    EXPECT_EQ(maze->CurrentRoom(), nullptr);
    EXPECT_EQ(maze->GetTargetRoom(kUp), maze->GetRoom(1));
    std::set<int> shown;
    for (int i = 0; i < maze->RoomCount(); ++i) {
        if (LabelShown(*maze->GetRoom(i))) {
            shown.insert(i);
        }
    }
    // Only the entry row shows, as before the first move; rooms 3, 4 and 5, shown on entering room
    // 1, are hidden again.
    EXPECT_EQ(shown, (std::set<int>{0, 1, 2}));
}

// Collects the indexes of rooms with a visible label. Comparing whole sets catches a label that
// should be hidden as well as one that is missing.
std::set<int> ShownRooms(const Maze& maze) {
    std::set<int> shown;
    for (int i = 0; i < maze.RoomCount(); ++i) {
        if (LabelShown(*maze.GetRoom(i))) {
            shown.insert(i);
        }
    }
    return shown;
}

// With no current room, HandleZone falls back to the entry room and its two side neighbours.
TEST_F(MazeGridTest, LabelsStartHiddenAndTheEntryRowShowsFirst) {
    Maze* maze = BuildItemMaze("Mazes/Maze_3x3", 9);
    ASSERT_NE(maze, nullptr);
    EXPECT_TRUE(ShownRooms(*maze).empty());
    maze->HandleZone(true);
    EXPECT_EQ(ShownRooms(*maze), (std::set<int>{0, 1, 2}));
}

TEST_F(MazeGridTest, AMoveHidesTheOldZoneAndShowsTheNewOne) {
    Maze* maze = BuildItemMaze("Mazes/Maze_3x3", 9);
    ASSERT_NE(maze, nullptr);
    maze->SetCurrentRoom(maze->GetRoom(1));
    // Room 1's zone is 0, 2, 3, 4 and 5; entering a room shows that room as well.
    EXPECT_EQ(ShownRooms(*maze), (std::set<int>{0, 1, 2, 3, 4, 5}));
    // Rooms 4 and 5 are in both zones and stay shown.
    maze->SetCurrentRoom(maze->GetRoom(2));
    // Hiding the zone of room 1 comes first, then room 2 and its zone of 1, 4 and 5 are shown. In
    // the reverse order the shared rooms 4 and 5 would end up hidden.
    EXPECT_EQ(ShownRooms(*maze), (std::set<int>{1, 2, 4, 5}));
}

struct ZoneCase {
    int room;
    std::set<int> zone;
};

void PrintTo(const ZoneCase& c, std::ostream* out) {
    *out << "room " << c.room;
}

// Calls DisplayZone on a room directly, so the zones are checked apart from moves and from the
// current room.
class RoomZoneTest : public MazeGridTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(RoomZoneTest, ZoneIsTheRoomsAroundIt) {
    Maze* maze = BuildItemMaze("Mazes/Maze_3x3", 9);
    ASSERT_NE(maze, nullptr);
    maze->GetRoom(GetParam().room)->DisplayZone(true);
    EXPECT_EQ(ShownRooms(*maze), GetParam().zone);
    // Hiding has to cover exactly the rooms that showing did, or labels would pile up from move to
    // move.
    maze->GetRoom(GetParam().room)->DisplayZone(false);
    EXPECT_TRUE(ShownRooms(*maze).empty());
}

// Diagonal neighbours count and the room itself does not: a corner has three rooms around it, an
// edge five and the centre eight.
INSTANTIATE_TEST_SUITE_P(Grid3x3, RoomZoneTest,
                         ::testing::Values(ZoneCase{0, {1, 3, 4}}, ZoneCase{8, {4, 5, 7}},
                                           ZoneCase{1, {0, 2, 3, 4, 5}},
                                           ZoneCase{4, {0, 1, 2, 3, 5, 6, 7, 8}}),
    mmtest::ParamName());

TEST_F(MazeGridTest, ThemePictureFollowsTheBackground) {
    Maze* maze = BuildItemMaze("Mazes/Maze_3x3", 9);
    ASSERT_NE(maze, nullptr);
    // Takes the first active sprite renderer under the maze, so the picture has to be found before
    // any renderer inside a room.
    auto* picture = maze->GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->sprite, "maze_3x3_forest");
}

// Hands the maze slots that do not fit, without going through the level loader. The maze must
// still be built, with the affected rooms empty.
TEST_F(MazeGridTest, ContentOfTheWrongKindLeavesTheRoomEmpty) {
    engine::LogCapture log;
    std::vector<SlotData> slots(9,
                                Slot(m_Engine, SlotType::Item, {PowerType::Sum, 1}, "Slots/Item"));
    // Asks for a chest but names the trap template, so what gets built is of the wrong kind. Slot
    // 5 below has no template at all.
    slots[3] = Slot(m_Engine, SlotType::Chest, {PowerType::Sum, 1}, "Slots/Trap");
    slots[5].slotTemplate = engine::TemplateRef();
    Maze* maze = Build("Mazes/Maze_3x3", slots);
    ASSERT_NE(maze, nullptr);
    EXPECT_EQ(maze->GetRoom(3)->CurrentSlot(), nullptr);
    EXPECT_EQ(maze->GetRoom(5)->CurrentSlot(), nullptr);
    // An empty room counts as clear.
    EXPECT_TRUE(maze->GetRoom(3)->IsClear());
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "holds no Chest content"));
}

// Slots fill rooms by index, so four of them reach rooms 0 to 3 and room 4 is the first without
// content. The shortage is logged as an error and does not stop the build.
TEST_F(MazeGridTest, TooFewSlotsLeaveTheLastRoomsEmpty) {
    engine::LogCapture log;
    Maze* maze = Build("Mazes/Maze_3x3",
                       std::vector<SlotData>(
                           4, Slot(m_Engine, SlotType::Item, {PowerType::Sum, 1}, "Slots/Item")));
    ASSERT_NE(maze, nullptr);
    EXPECT_NE(maze->GetRoom(3)->CurrentSlot(), nullptr);
    EXPECT_EQ(maze->GetRoom(4)->CurrentSlot(), nullptr);
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "4 slots for a maze of 9 rooms"));
}

}  // namespace
}  // namespace mightmaze::testing
