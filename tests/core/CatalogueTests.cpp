/*
 * Checks how the skin catalogue is loaded, validated and queried. The shipped content goes through
 * SkeletonContainer::Load, while handwritten JSON goes through FromJson, so a rule can be tried on
 * a tiny catalogue. Both give a result that must be tested with ok() before its value is used; a
 * refused catalogue carries an error text, and the tests match fragments of it. GetAnimationData
 * and CheckNullRef report through the log instead, so those tests open a LogCapture before the
 * call and read the lines afterwards.
 */
#include "core/CharacterState.h"
#include "core/SkeletonData.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include "TestNames.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace mightmaze {
namespace {

using spdlog::level::err;
using spdlog::level::info;

TEST(CharacterStateNames, MatchValues) {
    // The position in this array is the numeric value of the state, so a reordered or inserted
    // enumerator breaks the match: index 3 must be Attack in both directions.
    const char* const names[] = {"None", "Idle", "Move",    "Attack",
                                 "Hurt", "Die",  "Victory", "Provoke"};
    for (std::int32_t i = 0; i < 8; ++i) {
        auto state = static_cast<CharacterState>(i);
        EXPECT_EQ(ToString(state), names[i]);
        EXPECT_EQ(CharacterStateFromString(names[i]), state);
    }
    // The lookup is case-sensitive, and an unknown name gives an empty optional rather than None.
    EXPECT_EQ(CharacterStateFromString("attack"), std::nullopt);
}

TEST(ShippedCatalogue, LoadsWithEveryStateForEverySkin) {
    auto catalogue = SkeletonContainer::Load(engine::Resources(MM_CONTENT_DIR));
    ASSERT_TRUE(catalogue.ok()) << catalogue.error();
    const auto& entries = catalogue->skeletonDatas;
    // A lower bound, so that adding skins to the shipped content does not break the test.
    EXPECT_GE(entries.size(), 14u);

    // A skin is identified by name and type together, so both must match within the same entry.
    auto has = [&](std::string_view skin, SkinType type) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const SkeletonData& e) { return e.skin == skin && e.type == type; });
    };
    EXPECT_TRUE(has("skin_noob_blue", SkinType::NoobElf));
    EXPECT_TRUE(has("skin_joker", SkinType::Hero));

    std::set<SkinType> types;
    for (const SkeletonData& entry : entries) {
        types.insert(entry.type);
        EXPECT_GT(entry.price, 0) << entry.skin;
        // Starts at 1 to leave out None, which has no animation, and runs to 7, Provoke.
        for (std::int32_t s = 1; s <= 7; ++s) {
            auto state = static_cast<CharacterState>(s);
            const AnimationData* animation = entry.GetAnimationData(state);
            // Has to be an ASSERT: the next check dereferences the pointer.
            ASSERT_NE(animation, nullptr) << entry.skin << " " << ToString(state);
            EXPECT_FALSE(animation->animationReference.empty());
        }
    }
    // The set folds repeated types together, so this counts how many different types the entries
    // cover.
    EXPECT_EQ(types.size(), 5u);

    engine::LogCapture log;
    catalogue->CheckNullRef();
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
        lines.push_back(line.text);
    }
    // Compares the whole list, because "OK" is also logged after findings; finding that line alone
    // would not prove that no reference is missing.
    EXPECT_EQ(lines, std::vector<std::string>{"OK"});
}

TEST(Catalogue, MissingAssetIsAnError) {
    auto catalogue = SkeletonContainer::Load(engine::Resources(MM_CONTENT_DIR), "Skins/Nothing");
    ASSERT_FALSE(catalogue.ok());
    // The error must name the asset that was asked for, so that a wrong path can be recognised
    // from the message.
    EXPECT_NE(catalogue.error().find("Skins/Nothing"), std::string::npos) << catalogue.error();
}

// One broken catalogue entry. The entry text is raw JSON and need not be an object, but it must
// parse, since the test is about the catalogue's rules and not about JSON syntax.
struct MalformedCase {
    const char* name;
    const char* entry;
    // Every fragment must appear in the error.
    std::vector<std::string> fragments;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the bytes of the struct.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class MalformedEntry : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedEntry, IsRefusedNamingEntryAndField) {
    // A valid entry goes first, so the broken one has index 1. This shows that errors count
    // entries from zero and point at the broken entry, and it gives the RepeatedSkin case
    // something to repeat.
    std::string asset = std::string(R"({"skeletonDatas": [
        {"skin": "skin_ok", "type": "Hero", "price": 100}, )") +
                        GetParam().entry + "]}";
    auto catalogue = SkeletonContainer::FromJson(nlohmann::json::parse(asset));
    ASSERT_FALSE(catalogue.ok());
    for (const std::string& fragment : GetParam().fragments) {
        EXPECT_NE(catalogue.error().find(fragment), std::string::npos)
            << "missing \"" << fragment << "\" in: " << catalogue.error();
    }
}

// The fragments fix how an error locates the fault: entry index, skin name if there is one, then
// the field path, as in animationDatas[1].state for the second animation. MissingSkin expects
// "entry 1:" with no name in between. OffsetTooLargeForFloat uses 1e300, a valid double but far
// beyond the largest float, about 3.4e38. RepeatedSkin matches entry 0 in both name and type, and
// its differing price does not make it a new skin.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedEntry,
    ::testing::Values(
        MalformedCase{"MissingPrice",
                      R"({"skin": "skin_a", "type": "Boss"})",
                      {"entry 1 (\"skin_a\")", "\"price\" is missing"}},
        MalformedCase{"PriceNotNumber",
                      R"({"skin": "skin_a", "type": "Boss", "price": "cheap"})",
                      {"entry 1 (\"skin_a\")", "\"price\"", "\"cheap\""}},
        MalformedCase{"NegativePrice",
                      R"({"skin": "skin_a", "type": "Boss", "price": -5})",
                      {"\"price\"", "-5"}},
        MalformedCase{"UnknownType",
                      R"({"skin": "skin_a", "type": "Dragon", "price": 5})",
                      {"entry 1 (\"skin_a\")", "\"type\"", "\"Dragon\""}},
        MalformedCase{
            "MissingSkin", R"({"type": "Boss", "price": 5})", {"entry 1:", "\"skin\" is missing"}},
        MalformedCase{"NotAnObject", R"("skin_a")", {"entry 1", "must be an object"}},
        MalformedCase{"UnknownField",
                      R"({"skin": "skin_a", "type": "Boss", "price": 5, "prize": 1})",
                      {"unknown field \"prize\""}},
        MalformedCase{"IconNotText",
                      R"({"skin": "skin_a", "type": "Boss", "price": 5, "colorIcon": 3})",
                      {"\"colorIcon\""}},
        MalformedCase{"OffsetNotNumber",
                      R"({"skin": "skin_a", "type": "Boss", "price": 5, "hitOffset": {"x": "up"}})",
                      {"\"hitOffset.x\"", "\"up\""}},
        MalformedCase{
            "OffsetTooLargeForFloat",
            R"({"skin": "skin_a", "type": "Boss", "price": 5, "hitOffset": {"y": 1e300}})",
            {"\"hitOffset.y\""}},
        MalformedCase{"AnimationsNotList",
                      R"({"skin": "skin_a", "type": "Boss", "price": 5, "animationDatas": {}})",
                      {"\"animationDatas\" must be a list"}},
        MalformedCase{"UnknownAnimationField",
                      R"({"skin": "skin_a", "type": "Boss", "price": 5,
                          "animationDatas": [{"state": "Idle", "sound": "sfx"}]})",
                      {"unknown field \"animationDatas[0].sound\""}},
        MalformedCase{"UnknownState",
                      R"({"skin": "skin_a", "type": "Boss", "price": 5,
                          "animationDatas": [{"state": "Idle"}, {"state": "Fly"}]})",
                      {"entry 1 (\"skin_a\")", "\"animationDatas[1].state\"", "\"Fly\""}},
        MalformedCase{"RepeatedSkin",
                      R"({"skin": "skin_ok", "type": "Hero", "price": 9})",
                      {"entry 1 (\"skin_ok\")", "repeats", "(entry 0)"}}),
    mmtest::ParamName());

TEST(Catalogue, AFileWithoutTheListIsRefusedNamingTheFile) {
    // Three ways to lack the list: the root is not an object, the key is absent, and the key holds
    // a number.
    for (const char* asset : {R"([])", R"({})", R"({"skeletonDatas": 3})"}) {
        auto catalogue = SkeletonContainer::FromJson(nlohmann::json::parse(asset), "Skins/Odd");
        ASSERT_FALSE(catalogue.ok()) << asset;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the prefix.
        EXPECT_EQ(catalogue.error().rfind("skin catalogue \"Skins/Odd\": ", 0), 0u)
            << catalogue.error();
    }
}

// The counterpart of the RepeatedSkin case: with the same name but a different type, both entries
// are kept.
TEST(Catalogue, SameNameOfAnotherTypeIsAnotherSkin) {
    engine::LogCapture log;
    auto catalogue = SkeletonContainer::FromJson(nlohmann::json::parse(R"({"skeletonDatas": [
        {"skin": "skin_a", "type": "Hero", "price": 1},
        {"skin": "skin_a", "type": "Boss", "price": 2, "hitOffset": {"x": 0.5, "y": -1}}]})"));
    ASSERT_TRUE(catalogue.ok()) << catalogue.error();
    ASSERT_EQ(catalogue->skeletonDatas.size(), 2u);
    // Both 0.5 and -1 are exact in binary floating point, so comparing for equality is sound here.
    EXPECT_EQ(catalogue->skeletonDatas[1].hitOffset, engine::Vec2(0.5f, -1.0f));
    EXPECT_TRUE(log.HasFragment(info, "entry 1 (\"skin_a\"): \"hitOffset\" is written {\"x\""));
}

// Fills in the effect and skeleton references, so that whatever CheckNullRef reports about such an
// entry comes from its animations. The braces used by callers give state, animation reference and
// sound effect, in that order.
SkeletonData WithAnimations(std::vector<AnimationData> animations) {
    SkeletonData entry;
    entry.skin = "skin_a";
    entry.type = SkinType::Female;
    entry.hitEffectObj = "vfx_hit_spark";
    entry.skeletonData = "Skeletons/Female";
    entry.animationDatas = std::move(animations);
    return entry;
}

TEST(Catalogue, GetAnimationDataTakesFirstMatch) {
    SkeletonData entry = WithAnimations({{CharacterState::Idle, "idle", ""},
                                         {CharacterState::Attack, "attack_1", "sfx_attack"},
                                         {CharacterState::Attack, "attack_2", ""}});
    // Attack is listed twice; list order decides, so attack_1 hides attack_2.
    const AnimationData* attack = entry.GetAnimationData(CharacterState::Attack);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->animationReference, "attack_1");

    engine::LogCapture log;
    // A state without an animation gives null and an error naming both the skin and the state,
    // which is why callers must check the pointer.
    EXPECT_EQ(entry.GetAnimationData(CharacterState::Provoke), nullptr);
    EXPECT_TRUE(log.HasFragment(err, "skin_a"));
    EXPECT_TRUE(log.HasFragment(err, "Provoke"));
}

TEST(Catalogue, CheckNullRefReportsEachMissingReference) {
    SkeletonContainer container;
    // Idle and Attack both lack a sound, yet the expected list has one "null soundEffect" before
    // the lines of the bare entry: a missing sound is not reported for every state.
    container.skeletonDatas.push_back(WithAnimations({{CharacterState::Idle, "idle", ""},
                                                      {CharacterState::Attack, "attack", ""},
                                                      {CharacterState::Hurt, "hurt", "sfx_hurt"}}));
    // Has a name but no effect, skeleton or animations, which accounts for the three lines from
    // "null hitEffect" to "null animationDatas".
    SkeletonData bare;
    bare.skin = "skin_bare";
    container.skeletonDatas.push_back(bare);
    // Die and Move lack the animation reference, giving two lines. Die, Victory and Provoke lack a
    // sound, but a single "null soundEffect" is expected between those two.
    container.skeletonDatas.push_back(WithAnimations({{CharacterState::Die, "", ""},
                                                      {CharacterState::Victory, "victory", ""},
                                                      {CharacterState::Provoke, "provoke", ""},
                                                      {CharacterState::Move, "", "sfx_step"}}));

    engine::LogCapture log;
    container.CheckNullRef();

    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.level, info);
        lines.push_back(line.text);
    }
    // The order is part of the check: findings follow the order of entries and animations, and
    // "OK" closes the list even when something was missing.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"null soundEffect", "null hitEffect", "null skeletonData",
                                        "null animationDatas", "null animationReference",
                                        "null soundEffect", "null animationReference", "OK"}));
}

TEST(Catalogue, CheckNullRefOnEmptyCatalogueSaysOk) {
    engine::LogCapture log;
    SkeletonContainer{}.CheckNullRef();
    // Stops the test before the index below could reach into an empty list.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "OK");
}

}  // namespace
}  // namespace mightmaze
