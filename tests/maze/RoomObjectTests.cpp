/*
 * Checks the objects a room can hold (items, chests, dragon balls and traps): their labels, what
 * taking them does to power, coins and skins, and which sounds and effects follow. The label tests
 * build a bare maze, while the others play a level with the object in room 1, the first room
 * entered, and take it with one Walk(kUp). Expected powers start from 3. Rewards depend on saved
 * state, so the bonus flag and the owned skins are set before the level starts, and the skin on
 * offer is read before the object is taken.
 */
#include "MazeSceneFixture.h"
#include "engine/SpriteRenderer.h"
#include "maze/Chest.h"
#include "maze/DragonBall.h"
#include "maze/Item.h"
#include "maze/Trap.h"

#include "TestNames.h"
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mightmaze::testing {
namespace {

// The coin amounts a chest may pay. Which one comes up is not fixed, so the tests ask only whether
// the amount is one of these.
const std::vector<std::int32_t> kShippedCoins{50, 100, 150, 200, 300};

// One object and the exact label text it must show.
struct LabelCase {
    SlotType type;
    Power power;
    const char* templateName;
    const char* label;
};

void PrintTo(const LabelCase& c, std::ostream* out) {
    *out << c.templateName << " " << c.label;
}

// Builds only the maze, without starting a level: labels need no player.
class RoomLabelTest : public MazeGridTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(RoomLabelTest, LabelShowsTheSignAndTheShortenedValue) {
    const LabelCase& c = GetParam();
    Maze* maze = Build("Mazes/Maze_3x3",
                       std::vector<SlotData>(9, Slot(m_Engine, c.type, c.power, c.templateName)));
    ASSERT_NE(maze, nullptr);
    Room* room = maze->GetRoom(4);
    // A label starts hidden, appears with DisplayPower(true) and goes away again with
    // DisplayPower(false).
    EXPECT_FALSE(LabelShown(*room));
    room->DisplayPower(true);
    ASSERT_TRUE(LabelShown(*room));
    // The cast cannot give null here: LabelShown has just been true, which requires a BaseItem
    // with a label.
    EXPECT_EQ(dynamic_cast<BaseItem*>(room->CurrentSlot())->PowerTxt()->text, c.label);
    room->DisplayPower(false);
    EXPECT_FALSE(LabelShown(*room));
}

// For factors the sign follows the kind of object and not the power type: a dragon ball with Div 3
// reads x3 and a trap with Mul 4 reads /4. Large values are cut to one decimal and a suffix, so
// 12345678 becomes 12.3M and 1500 becomes 1.5K.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RoomLabelTest,
    ::testing::Values(LabelCase{SlotType::Item, {PowerType::Mul, 2}, "Slots/Item", "x2"},
                      LabelCase{SlotType::Item, {PowerType::Sum, 12345678}, "Slots/Item", "+12.3M"},
                      LabelCase{SlotType::Chest, {PowerType::Sum, 1500}, "Slots/Chest", "+1.5K"},
                      LabelCase{
                          SlotType::DragonBall, {PowerType::Div, 3}, "Slots/DragonBall", "x3"},
                      LabelCase{SlotType::Trap, {PowerType::Div, 2}, "Slots/Trap", "/2"},
                      LabelCase{SlotType::Trap, {PowerType::Sub, 250}, "Slots/Trap", "-250"},
                      LabelCase{SlotType::Trap, {PowerType::Mul, 4}, "Slots/Trap", "/4"}),
    mmtest::ParamName());

// Shared ground for the object tests: starting a level around one object, and working out from the
// save which skin should be offered.
class RoomObjectTest : public MazeSceneTest {
protected:
    // A level with `content` in the entry room and a goblin no one can beat in the far corner,
    // so that no take ends it.
    void PlayWith(SlotData content) {
        std::vector<SlotData> slots(9, PowerItem({PowerType::Sum, 1}));
        slots[1] = std::move(content);
        slots[8] = Goblin(kStrongGoblin);
        Play(slots);
    }

    // Plays a normal level with a chest in the entry room, on the first seed whose draw gives
    // the chest a skin (or none).
    Chest* PlayNormalChest(bool withSkin) {
        // Gives up after 199 seeds, so a draw that never gives the wanted chest fails the test
        // instead of hanging it.
        for (std::uint64_t seed = 1; seed < 200; ++seed) {
            // Seeded before the level is built, because the chest draws its skin while the level
            // is set up; the same seed then gives the same chest in each run.
            m_Engine.random().Seed(seed);
            PlayWith(Slot(SlotType::Chest, {PowerType::Sum, 4}, "Slots/Chest"));
            Chest* chest = ContentOf<Chest>(1);
            if (chest != nullptr && chest->HasSkin() == withSkin) {
                return chest;
            }
            // The level with the wrong chest is left, and one frame run, before the next seed
            // starts another.
            m_Controller->QuitGame();
            Frames(1);
        }
        ADD_FAILURE() << "no seed gives a chest " << (withSkin ? "with" : "without") << " a skin";
        return nullptr;
    }

    // The skin a skin offer must name: the first catalogue skin neither owned nor the progress
    // skin.
    std::optional<std::string> SkinOnOffer() const {
        // Catalogue order matters: the first entry that passes both checks is the answer. It is
        // worked out from the save as it is now, so call it before the object is taken.
        for (const SkeletonData& entry : m_Controller->GetAllSkeletonData()) {
            if (!DataManager::CheckSkinUnlocked(entry.skin, entry.type) &&
                !DataManager::CheckUnlockingSkin(entry.skin, entry.type)) {
                return entry.skin;
            }
        }
        return std::nullopt;
    }

    // Leaves nothing to offer: each skin that could be offered is unlocked, and the progress skin
    // is passed over and stays as it was. The closing ASSERT returns from this helper only, not
    // from the test that calls it.
    void OwnEverySkinButTheProgressSkin() {
        for (const SkeletonData& entry : m_Controller->GetAllSkeletonData()) {
            if (!DataManager::CheckSkinUnlocked(entry.skin, entry.type) &&
                !DataManager::CheckUnlockingSkin(entry.skin, entry.type)) {
                DataManager::UnlockSkin(entry.skin, entry.type);
            }
        }
        ASSERT_FALSE(SkinOnOffer().has_value());
    }

    static bool IsShippedAmount(std::int64_t coins) {
        return std::find(kShippedCoins.begin(), kShippedCoins.end(), coins) != kShippedCoins.end();
    }
};

TEST_F(RoomObjectTest, ANormalChestWithASkinGivesPowerAndTheOfferButNoCoins) {
    Chest* chest = PlayNormalChest(true);
    ASSERT_NE(chest, nullptr);
    const std::optional<std::string> offered = SkinOnOffer();
    ASSERT_TRUE(offered.has_value());
    // Drops the sounds recorded so far, so that the later check sees only those of the take.
    SoundsPlayed();

    Walk(kUp);
    EXPECT_TRUE(chest->IsClaimed());
    // 3 + 4: the power is given whatever else is in the chest.
    EXPECT_EQ(player()->CurrentPower(), 7);
    EXPECT_TRUE(Requested("OpenNewSkinPopup(" + *offered + ")"));
    // The skin leaves the chest once it has been offered.
    EXPECT_FALSE(chest->HasSkin());
    // A skin takes the place of the coins, so neither the balance nor the coin effect may show a
    // payment.
    EXPECT_EQ(DataManager::PlayerData().coin, 0);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sfx_claim_item"});
    EXPECT_TRUE(ActiveEffects("Effects/vfx_chest_coin").empty());
    EXPECT_EQ(chest->GetComponent<engine::SpriteRenderer>()->sprite, "chest_open");
}

TEST_F(RoomObjectTest, ANormalChestWithoutASkinPaysCoinsAtOnce) {
    Chest* chest = PlayNormalChest(false);
    ASSERT_NE(chest, nullptr);
    SoundsPlayed();

    Walk(kUp);
    EXPECT_EQ(player()->CurrentPower(), 7);
    // In a normal level the coins go straight to the saved balance; the controller's reward total,
    // used in bonus levels, stays at 0.
    EXPECT_TRUE(IsShippedAmount(DataManager::PlayerData().coin)) << DataManager::PlayerData().coin;
    EXPECT_EQ(m_Controller->TotalRewardCoin(), 0);
    EXPECT_FALSE(RequestedStartingWith("OpenNewSkinPopup"));
    // The coin sound is the only one: it replaces the claim sound and is not added to it.
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sfx_collect_coin"});
    const auto effects = ActiveEffects("Effects/vfx_chest_coin");
    ASSERT_EQ(effects.size(), 1u);
    // The coins burst 0.6 above the centre of the chest's room.
    EXPECT_EQ(effects[0]->transform()->position(),
              room(1)->Position() + engine::Vec3(0.0f, 0.6f, 0.0f));
    EXPECT_EQ(chest->GetComponent<engine::SpriteRenderer>()->sprite, "chest_open");
}

TEST_F(RoomObjectTest, ABonusChestWithoutASkinKeepsItsCoinsForTheBonusPopup) {
    DataManager::SaveBonus(true);
    // In a bonus level the last argument of the slot settles whether the chest holds a skin, so no
    // seed has to be searched for.
    PlayWith(Slot(SlotType::Chest, {PowerType::Sum, 4}, "Slots/Chest", false));
    ASSERT_FALSE(ContentOf<Chest>(1)->HasSkin());

    Walk(kUp);
    EXPECT_EQ(player()->CurrentPower(), 7);
    // The coins are held in the controller's total and the saved balance is untouched, the reverse
    // of a normal level.
    EXPECT_TRUE(IsShippedAmount(m_Controller->TotalRewardCoin()))
        << m_Controller->TotalRewardCoin();
    EXPECT_EQ(DataManager::PlayerData().coin, 0);
    EXPECT_FALSE(RequestedStartingWith("OpenNewSkinPopup"));
}

TEST_F(RoomObjectTest, ABonusChestWithASkinOffersIt) {
    DataManager::SaveBonus(true);
    PlayWith(Slot(SlotType::Chest, {PowerType::Sum, 4}, "Slots/Chest", true));
    ASSERT_TRUE(ContentOf<Chest>(1)->HasSkin());
    const std::optional<std::string> offered = SkinOnOffer();
    ASSERT_TRUE(offered.has_value());

    Walk(kUp);
    EXPECT_TRUE(Requested("OpenNewSkinPopup(" + *offered + ")"));
    // As in a normal level, a chest that offers a skin pays no coins, not even into the bonus
    // total.
    EXPECT_EQ(m_Controller->TotalRewardCoin(), 0);
    EXPECT_EQ(DataManager::PlayerData().coin, 0);
}

TEST_F(RoomObjectTest, WithNoSkinLeftToOfferAChestGivesPowerOnly) {
    DataManager::SaveBonus(true);
    // Done before Play, so the chest finds nothing left to offer when it is opened.
    OwnEverySkinButTheProgressSkin();
    // The balance is compared with this value and not with 0, so the test does not depend on what
    // the unlocking above does to the coins.
    const std::int64_t coins = DataManager::PlayerData().coin;
    PlayWith(Slot(SlotType::Chest, {PowerType::Sum, 4}, "Slots/Chest", true));

    Walk(kUp);
    EXPECT_EQ(player()->CurrentPower(), 7);
    EXPECT_FALSE(RequestedStartingWith("OpenNewSkinPopup"));
    // The skin stays in the chest because no offer was made, and no coins are paid in its place.
    EXPECT_TRUE(ContentOf<Chest>(1)->HasSkin());
    EXPECT_EQ(m_Controller->TotalRewardCoin(), 0);
    EXPECT_EQ(DataManager::PlayerData().coin, coins);
}

TEST_F(RoomObjectTest, ADragonBallOffersItsSkinAndSparklesAtItself) {
    DataManager::SaveBonus(true);
    PlayWith(Slot(SlotType::DragonBall, {PowerType::Mul, 3}, "Slots/DragonBall", true));
    const std::optional<std::string> offered = SkinOnOffer();
    ASSERT_TRUE(offered.has_value());
    SoundsPlayed();

    Walk(kUp);
    // Mul 3 on the start power 3 gives 9.
    EXPECT_EQ(player()->CurrentPower(), 9);
    EXPECT_TRUE(Requested("OpenNewSkinPopup(" + *offered + ")"));
    EXPECT_FALSE(ContentOf<DragonBall>(1)->HasSkin());
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sfx_claim_item"});
    const auto effects = ActiveEffects("Effects/vfx_dragonball");
    ASSERT_EQ(effects.size(), 1u);
    // The effect sits 0.4 above the centre of room 1, where the ball is, and not at the player.
    EXPECT_EQ(effects[0]->transform()->position(),
              room(1)->Position() + engine::Vec3(0.0f, 0.4f, 0.0f));
}

TEST_F(RoomObjectTest, AnItemSparklesAtThePlayerNotAtItself) {
    std::vector<SlotData> slots(9, PowerItem({PowerType::Sum, 1}));
    slots[4] = PowerItem({PowerType::Mul, 4});
    slots[8] = Goblin(kStrongGoblin);
    Play(slots);
    const engine::Vec3 elsewhere = room(0)->Position();
    // The player is put in room 0 while the item is in room 4. In a normal take the two are close
    // together, and the test could not tell whose position the effect uses.
    PlaceFigure(*player(), elsewhere);
    SoundsPlayed();

    // Called directly, since walking to the item would bring the player to it.
    ContentOf<Item>(4)->Interact(*player());
    EXPECT_EQ(player()->CurrentPower(), 12);
    EXPECT_TRUE(ContentOf<Item>(4)->IsClaimed());
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sfx_claim_item"});
    const auto effects = ActiveEffects("Effects/vfx_item_pow");
    ASSERT_EQ(effects.size(), 1u);
    // One unit above the player, far from the item that was taken.
    EXPECT_EQ(effects[0]->transform()->position(), elsewhere + engine::Vec3(0.0f, 1.0f, 0.0f));
}

// A trap met with power 3: whether it kills, and the power the player has afterwards.
struct TrapCase {
    Power trap;
    bool kills;
    std::int32_t powerAfter;
};

void PrintTo(const TrapCase& c, std::ostream* out) {
    *out << ToString(c.trap.type) << " " << c.trap.value << " on 3";
}

class TrapTest : public RoomObjectTest, public ::testing::WithParamInterface<TrapCase> {};

TEST_P(TrapTest, TheTrapRuleDecidesAndTheTrapIsClaimedEitherWay) {
    PlayWith(Slot(SlotType::Trap, GetParam().trap, "Slots/Trap"));
    SoundsPlayed();
    Walk(kUp);
    EXPECT_TRUE(ContentOf<Trap>(1)->IsClaimed());
    // A deadly trap leaves the power as it was, so the player dies with 3 and not with 0.
    EXPECT_EQ(player()->CurrentPower(), GetParam().powerAfter);
    EXPECT_EQ(player()->CurrentState() == CharacterState::Die, GetParam().kills);
    // The level is lost on the death animation's "die" event.
    Frames(60);
    EXPECT_EQ(Requested("ShowGameOver(false, false)"), GetParam().kills);
    // A trap is claimed without the sound and the sparkle of an item, whether or not it kills.
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_TRUE(ActiveEffects("Effects/vfx_item_pow").empty());
}

// The player lives only if at least 1 is left. Sub 3 leaves 0 and kills, Sub 2 leaves 1; Div 4 on
// 3 comes to 0 in whole numbers and kills, Div 3 leaves 1.
INSTANTIATE_TEST_SUITE_P(Powers, TrapTest,
                         ::testing::Values(TrapCase{{PowerType::Sub, 3}, true, 3},
                                           TrapCase{{PowerType::Sub, 2}, false, 1},
                                           TrapCase{{PowerType::Div, 4}, true, 3},
                                           TrapCase{{PowerType::Div, 3}, false, 1}),
    mmtest::ParamName());

TEST_F(RoomObjectTest, ATakenObjectHidesHalfASecondLater) {
    PlayWith(PowerItem({PowerType::Sum, 2}));
    auto* item = ContentOf<Item>(1);
    // Stepped by hand instead of with Walk, because the frames are counted from the very step in
    // which the item is claimed. The stick is pushed for one step only, and the loop is bounded in
    // case the item is never taken.
    m_Joystick->SetDirection(kUp);
    m_Engine.Step();
    m_Joystick->SetDirection({0.0f, 0.0f});
    for (int frame = 0; frame < kMoveFrames && !item->IsClaimed(); ++frame) {
        m_Engine.Step();
    }
    ASSERT_TRUE(item->IsClaimed());
    EXPECT_FALSE(LabelShown(*room(1)));

    // At 60 frames a second half a second is 30 frames: after 29 the object is still there, and
    // the next one hides it.
    Frames(29);
    EXPECT_TRUE(item->gameObject()->activeSelf());
    Frames(1);
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_TRUE(room(1)->IsClear());
}

TEST_F(RoomObjectTest, RetryPutsEveryObjectBackAsItWas) {
    std::vector<SlotData> slots(9, PowerItem({PowerType::Sum, 1}));
    slots[1] = PowerItem({PowerType::Sum, 2});
    slots[4] = Slot(SlotType::Chest, {PowerType::Sum, 4}, "Slots/Chest");
    slots[8] = Goblin(kStrongGoblin);
    Play(slots);
    Walk(kUp);
    Walk(kUp);
    auto* item = ContentOf<Item>(1);
    auto* chest = ContentOf<Chest>(4);
    ASSERT_TRUE(item->IsClaimed());
    ASSERT_TRUE(chest->IsClaimed());
    ASSERT_FALSE(item->gameObject()->activeSelf());
    // The chest was opened less than half a second ago: its hide is still pending.
    ASSERT_TRUE(chest->gameObject()->activeSelf());

    m_Controller->RetryLevel();
    // Longer than the half second the chest had left: a hide that survived the retry would fire in
    // this time and be caught by the activeSelf check below.
    Frames(60);
    for (BaseItem* taken : std::vector<BaseItem*>{item, chest}) {
        EXPECT_FALSE(taken->IsClaimed());
        EXPECT_TRUE(taken->gameObject()->activeSelf());
        // The objects are back but their labels stay hidden, as before the player came near.
        EXPECT_FALSE(taken->PowerTxt()->gameObject()->activeSelf());
    }
    EXPECT_EQ(chest->GetComponent<engine::SpriteRenderer>()->sprite, "chest_closed");
    // No room is current after a retry: the player is outside the maze again and has to enter
    // through room 1.
    EXPECT_EQ(maze()->CurrentRoom(), nullptr);

    m_Controller->PreStartGame();
    Frames(1);
    Walk(kUp);
    // 3 + 2 again, which shows that the player's power was put back too and that the item can be
    // taken a second time.
    EXPECT_EQ(player()->CurrentPower(), 5);
    EXPECT_TRUE(item->IsClaimed());
}

}  // namespace
}  // namespace mightmaze::testing
