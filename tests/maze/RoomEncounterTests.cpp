/*
 * Plays levels on a nine-room maze and checks what happens when the player enters a room: taking
 * items, lining up for a fight, staging a boss, clearing the level and reviving. The tests fill
 * the slots by room index, call Play, steer with Walk and then read the player, the rooms, the
 * camera and the controller. The player starts with power 3 and the first kUp takes it into room
 * 1, the next into room 4, so slots 1 and 4 set the power and the encounter. StandPointTest skips
 * the walk and calls HandleJoin itself, to choose where the player comes from.
 */
#include "MazeSceneFixture.h"
#include "characters/EnemyController.h"
#include "maze/Item.h"

#include <gtest/gtest.h>
#include "TestNames.h"

#include <vector>

namespace mightmaze::testing {
namespace {

using RoomEncounterTest = MazeSceneTest;

TEST_F(RoomEncounterTest, CrossingAClaimedRoomOnlyWalksToItsCentre) {
    std::vector<SlotData> slots(9, PowerItem({PowerType::Sum, 1}));
    slots[1] = PowerItem({PowerType::Sum, 2});
    slots[4] = PowerItem({PowerType::Mul, 2});
    slots[8] = Goblin(kStrongGoblin);
    Play(slots);

    // The start power 3 plus the Sum 2 of room 1 gives 5; the Mul 2 of room 4 then doubles it to
    // 10.
    Walk(kUp);
    EXPECT_EQ(player()->CurrentPower(), 5);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sfx_claim_item"});
    Walk(kUp);
    EXPECT_EQ(player()->CurrentPower(), 10);
    // Reading the sounds also empties the record, so the check after the walk back sees only what
    // that walk played.
    SoundsPlayed();

    // Back in room 1 the Sum 2 is already spent: power stays 10 instead of rising to 12, and the
    // player stands at the centre of the room, not at one of its fight points.
    Walk(kDown);
    EXPECT_EQ(maze()->CurrentRoom(), room(1));
    EXPECT_EQ(player()->transform()->position(), room(1)->Position());
    EXPECT_EQ(player()->CurrentState(), CharacterState::Idle);
    EXPECT_EQ(player()->CurrentPower(), 10);
    EXPECT_TRUE(SoundsPlayed().empty());
    // A claimed room keeps its label hidden when its zone shows.
    room(1)->DisplayPower(true);
    EXPECT_FALSE(LabelShown(*room(1)));
}

TEST_F(RoomEncounterTest, ThePlayerIsDrawnAboveTheContentOfTheRoomItEnters) {
    std::vector<SlotData> slots(9, PowerItem({PowerType::Sum, 1}));
    slots[8] = Goblin(kStrongGoblin);
    Play(slots);
    Walk(kUp);
    Walk(kUp);
    for (engine::Renderer* renderer : player()->GetComponentsInChildren<engine::Renderer>(true)) {
        // Renderers tagged Vfx are left out, because this rule about layer and order is only for
        // the figure itself.
        if (!renderer->gameObject()->CompareTag("Vfx")) {
            EXPECT_EQ(renderer->sortingLayerName(), "Character");
            // The order is taken from the room just entered: after two steps that is room 4, and
            // the player is drawn one above it.
            EXPECT_EQ(renderer->sortingOrder(), room(4)->Order() + 1);
        }
    }
}

// One start position and the stand point it must lead to; the enemy is then expected at the other
// point.
struct StandCase {
    const char* name;
    // Where the player stands, from the centre of the fight room.
    engine::Vec3 from;
    bool playerTakesPoint1;
};

void PrintTo(const StandCase& c, std::ostream* out) {
    *out << c.name;
}

// Runs the same encounter once for each StandCase, on a fresh level each time.
class StandPointTest : public MazeSceneTest, public ::testing::WithParamInterface<StandCase> {};

TEST_P(StandPointTest, ThePlayerTakesTheNearerPointAndTheEnemyTheOther) {
    std::vector<SlotData> slots(9, PowerItem({PowerType::Sum, 1}));
    // A stronger enemy: the player stays at its point and waits for the blow.
    slots[4] = Goblin(kStrongGoblin);
    slots[8] = Goblin(kStrongGoblin);
    Play(slots);
    auto* enemy = ContentOf<EnemyController>(4);
    ASSERT_NE(enemy, nullptr);
    // The player is put down by hand, so its offset from the centre is exactly the one of the case
    // and its power is still 3.
    PlaceFigure(*player(), room(4)->Position() + GetParam().from);

    room(4)->HandleJoin(*player());
    // Both have arrived (0.4 s), the enemy's blow has not landed yet.
    Frames(30);

    // The points are read from the room, so the test holds for wherever the template puts them;
    // only the choice between them is fixed here.
    const engine::Vec3 point1 = room(4)->point1->transform()->position();
    const engine::Vec3 point2 = room(4)->point2->transform()->position();
    EXPECT_EQ(player()->transform()->position(), GetParam().playerTakesPoint1 ? point1 : point2);
    EXPECT_EQ(enemy->transform()->position(), GetParam().playerTakesPoint1 ? point2 : point1);
    // On arrival the player turned to the fight and stopped walking.
    EXPECT_EQ(player()->CurrentState(), CharacterState::Idle);
}

// Coming from below or from the left, point1 is nearer; from above or from the right, point2 is.
// At the centre neither is nearer, and the tie goes to point2, so point1 is taken only when it is
// strictly nearer.
INSTANTIATE_TEST_SUITE_P(Rooms, StandPointTest,
                         ::testing::Values(StandCase{"Tie", {0.0f, 0.0f, 0.0f}, false},
                                           StandCase{"FromBelow", {0.0f, -3.2f, 0.0f}, true},
                                           StandCase{"FromLeft", {-3.2f, 0.0f, 0.0f}, true},
                                           StandCase{"FromAbove", {0.0f, 3.2f, 0.0f}, false},
                                           StandCase{"FromRight", {3.2f, 0.0f, 0.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The power of the boss in room 4 and whether the player, coming in with 10, gets the staged
// fight.
struct BossCase {
    std::int32_t bossPower;
    bool staged;
};

void PrintTo(const BossCase& c, std::ostream* out) {
    *out << "boss " << c.bossPower << " against 10";
}

class BossRoomTest : public MazeSceneTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(BossRoomTest, AMatchedBossOpensTheStagedFightAStrongerOneAPlainCombat) {
    std::vector<SlotData> slots(9, PowerItem({PowerType::Sum, 1}));
    // The player comes in with power 10.
    slots[1] = PowerItem({PowerType::Sum, 7});
    slots[4] = Boss(GetParam().bossPower);
    Play(slots);
    Walk(kUp);
    // The cases only mean something against power 10 (3 + 7), so the test stops here if the first
    // room gave anything else.
    ASSERT_EQ(player()->CurrentPower(), 10);

    Walk(kUp);
    // The tutorial request, the fight camera and the Fighting state must come together or not at
    // all; a stronger boss leaves the game in Playing.
    EXPECT_EQ(Requested("ShowFightTutorial()"), GetParam().staged);
    EXPECT_EQ(m_Camera->CurrentState() == CameraState::Fight, GetParam().staged);
    EXPECT_EQ(m_Controller->CurrentState(),
              GetParam().staged ? GameState::Fighting : GameState::Playing);
    // The player comes from below, so it takes point1 in either kind of fight.
    const engine::Vec3 point1 = room(4)->point1->transform()->position();
    EXPECT_EQ(player()->transform()->position(), point1);
}

// The cases lie on both sides of the boundary: a boss of 9 or an equal 10 is staged, while 11 is
// one too many and gives a plain combat.
INSTANTIATE_TEST_SUITE_P(Powers, BossRoomTest,
                         ::testing::Values(BossCase{10, true}, BossCase{9, true},
                                           BossCase{11, false}),
                         mmtest::ParamName());

// While the camera is close on a staged boss fight only the boss room's content is drawn; when
// the camera leaves, exactly what was drawn before comes back (a picture switched off by the game
// itself stays off).
TEST_F(RoomEncounterTest, TheBossCloseUpDrawsOnlyTheBossRoomAndGivesBackWhatWasDrawn) {
    std::vector<SlotData> slots(9, PowerItem({PowerType::Sum, 1}));
    slots[1] = PowerItem({PowerType::Sum, 7});
    slots[4] = Boss(10);
    slots[7] = Goblin(kStrongGoblin);
    Play(slots);
    Walk(kUp);
    const auto renderersOf = [this](int index) {
        return room(index)->Content()->GetComponentsInChildren<engine::Renderer>(true);
    };
    // One renderer of room 5 is switched off before the fight. Without it, a camera that simply
    // enabled every renderer on leaving would pass as well.
    engine::Renderer* keptOff = renderersOf(5).front();
    keptOff->SetEnabled(false);
    // The states are recorded after keptOff is disabled and before the boss room is entered, so
    // the list holds exactly what has to come back.
    std::vector<std::pair<engine::Renderer*, bool>> before;
    for (int i = 0; i < maze()->RoomCount(); ++i) {
        for (engine::Renderer* renderer : renderersOf(i)) {
            before.emplace_back(renderer, renderer->enabled());
        }
    }

    Walk(kUp);
    ASSERT_EQ(m_Camera->CurrentState(), CameraState::Fight);
    for (int i = 0; i < maze()->RoomCount(); ++i) {
        bool anyDrawn = false;
        for (engine::Renderer* renderer : renderersOf(i)) {
            anyDrawn = anyDrawn || renderer->enabled();
        }
        // Room 4 needs at least one enabled renderer, and every other room must have none, the
        // goblin in room 7 included.
        EXPECT_EQ(anyDrawn, i == 4) << "room " << i;
    }

    // Asking for the Follow camera ends the close-up; one frame is run before the renderers are
    // compared with the list.
    m_Camera->PlayCamera(CameraState::Follow, player()->gameObject(), nullptr);
    Frames(1);
    for (const auto& [renderer, enabled] : before) {
        EXPECT_EQ(renderer->enabled(), enabled) << renderer->gameObject()->name();
    }
    EXPECT_FALSE(keptOff->enabled());
}

TEST_F(RoomEncounterTest, ABonusLevelIsClearedByTheLastTakeOnly) {
    // The bonus flag has to be saved before Play, since it decides what kind of level is started.
    DataManager::SaveBonus(true);
    Play(std::vector<SlotData>(9, PowerItem({PowerType::Sum, 1})));
    // These nine steps take only eight items: the fifth, kDown, leads from room 4 back through
    // room 1, which is already claimed. One item is left for the last step.
    const std::vector<engine::Vec2> way{kUp, kLeft, kUp, kRight, kDown, kRight, kUp, kUp, kLeft};
    for (engine::Vec2 step : way) {
        Walk(step);
        EXPECT_FALSE(maze()->IsCleared());
        // With no enemy in the maze this holds from the first step on, so it cannot be what ends a
        // bonus level; IsCleared, which waits for the last item, is.
        EXPECT_TRUE(maze()->IsEnemyCleared());
    }
    EXPECT_FALSE(Requested("ShowGameOver(true, true)"));
    Walk(kLeft);
    EXPECT_TRUE(maze()->IsCleared());
    EXPECT_TRUE(Requested("ShowGameOver(true, true)"));
}

TEST_F(RoomEncounterTest, EnemiesLeftKeepANormalLevelGoingWhateverTheItems) {
    std::vector<SlotData> slots(9, PowerItem({PowerType::Sum, 1}));
    slots[8] = Goblin(kStrongGoblin);
    Play(slots);
    Walk(kUp);
    EXPECT_FALSE(maze()->IsEnemyCleared());
    EXPECT_FALSE(RequestedStartingWith("ShowGameOver"));
}

TEST_F(RoomEncounterTest, AReviveSendsTheEnemyOfTheRoomBackToItsPlace) {
    std::vector<SlotData> slots(9, PowerItem({PowerType::Sum, 1}));
    slots[4] = Goblin(kStrongGoblin);
    Play(slots);
    auto* enemy = ContentOf<EnemyController>(4);
    ASSERT_NE(enemy, nullptr);
    // Noted before the fight, because the enemy leaves this place for its stand point when the
    // player joins.
    const engine::Vec3 standing = enemy->transform()->position();
    Walk(kUp);
    Walk(kUp);
    // Makes sure the enemy has really moved; otherwise the check after the reset would pass
    // without anything being put back.
    ASSERT_NE(enemy->transform()->position(), standing);

    maze()->ResetRoom();
    EXPECT_EQ(enemy->transform()->position(), standing);
    // The reset also takes the player's progress back one room: room 1, entered before the fight,
    // is current again and its centre is the revive point.
    EXPECT_EQ(maze()->CurrentRoom(), room(1));
    EXPECT_EQ(maze()->RevivePoint(), room(1)->Position());
}

}  // namespace
}  // namespace mightmaze::testing
