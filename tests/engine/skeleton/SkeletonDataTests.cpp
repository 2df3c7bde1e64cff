/*
 * Checks how a skeleton's JSON becomes SkeletonData: what a good asset yields, which faults are
 * refused and with what message, and that unknown fields cause a warning and no failure. The
 * in-memory tests take the small asset from the support header, change it where needed and hand it
 * to FromJson. The file tests go through Resources instead, rooted in a temporary folder that the
 * fixture makes and removes around each test. There a file has to be written before the load that
 * is expected to find it, and the cache test relies on this order to see a failed load succeed
 * later.
 */
#include "SkeletonTestSupport.h"

#include "engine/Log.h"
#include "engine/skeleton/SkeletonData.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using engine::skel::SkeletonData;
using json = nlohmann::json;

TEST(SkeletonDataTest, ReadsBonesPartsSkinsAndAnimations) {
    auto data = skeltest::SmallData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name(), "Skeletons/Small");
    ASSERT_EQ(data->bones().size(), 2u);
    // Bones refer to their parent by its index in the list; 0 is the root.
    EXPECT_EQ(data->bones()[1].parent, 0);
    EXPECT_EQ(data->bones()[1].position, (engine::Vec2{0.5f, 1.0f}));
    EXPECT_EQ(data->FindPart("hand"), 1);

    const auto* green = data->FindSkin("green");
    ASSERT_NE(green, nullptr);
    ASSERT_TRUE(green->attachments[0].has_value());
    EXPECT_EQ(green->attachments[0]->shape, engine::skel::Shape::Triangle);
    EXPECT_EQ(green->attachments[0]->color, (engine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    // A skin's slots follow the parts' indices: FindPart gave 1 for "hand", so slot 1 is the
    // hand's. It exists but stays empty in this skin.
    EXPECT_FALSE(green->attachments[1].has_value()) << "a part the skin leaves out draws nothing";

    const auto* attack = data->FindAnimation("attack");
    ASSERT_NE(attack, nullptr);
    EXPECT_FLOAT_EQ(attack->duration(), 0.5f);
    ASSERT_EQ(attack->events().size(), 2u);
    EXPECT_EQ(attack->events()[0].name, "damage") << "events are kept in time order";
    // The animation points back to the data it belongs to, so the addresses must match; equal
    // contents in another copy would not do.
    EXPECT_EQ(attack->owner(), data.get());
    EXPECT_EQ(data->FindAnimation("Attack"), nullptr) << "names are case-sensitive";
}

// One way to spoil a good asset, with the error it must lead to. The label becomes the end of the
// test's name, so it has to be unique and made of letters, digits or underscores.
struct Fault {
    const char* label;
    std::function<void(json&)> spoil;
    const char* message;
};

class SkeletonDataFaultTest : public ::testing::TestWithParam<Fault> {};

// Each row spoils its own copy of the asset, so rows cannot affect one another. The whole message
// is compared, not a fragment: a change to the reader's wording, field paths or number format has
// to be made in the table too.
TEST_P(SkeletonDataFaultTest, IsRefusedWithItsMessage) {
    json asset = skeltest::SmallAsset();
    GetParam().spoil(asset);
    auto loaded = SkeletonData::FromJson(asset, "Skeletons/Bad");
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), GetParam().message);
}

// A message gives the path of the field and the value as JSON prints it: 0 is stored as an integer
// and -2e6 as a floating-point number, so that pair reads [0,-2000000.0]. Some rows sit right on a
// limit: a second key at 0 s after a first key at 0 s is refused, because key times must rise
// strictly. Others break a rule between fields, such as an event at 0.9 s in an animation that
// lasts 0.5 s.
INSTANTIATE_TEST_SUITE_P(
    Faults, SkeletonDataFaultTest,
    ::testing::Values(
        Fault{"NotAnObject", [](json& a) { a = json::array(); },
              "Skeletons/Bad: must be an object, found []"},
        Fault{"NoBones", [](json& a) { a.erase("bones"); }, "Skeletons/Bad: \"bones\" is missing"},
        Fault{"EmptyBones", [](json& a) { a["bones"] = json::array(); },
              "Skeletons/Bad: \"bones\" is empty: a skeleton needs a root bone"},
        Fault{"BoneNotAnObject", [](json& a) { a["bones"][1] = 3; },
              "Skeletons/Bad: \"bones[1]\" must be an object, found 3"},
        Fault{"UnknownParent", [](json& a) { a["bones"][1]["parent"] = "hip"; },
              "Skeletons/Bad: \"bones[1].parent\" must be a bone listed before it, found \"hip\""},
        Fault{"SecondRoot", [](json& a) { a["bones"][1].erase("parent"); },
              "Skeletons/Bad: \"bones[1].parent\" is missing: only the first bone may have no "
              "parent"},
        Fault{"DuplicateBone", [](json& a) { a["bones"][1]["name"] = "root"; },
              "Skeletons/Bad: \"bones[1].name\" must be a name no other bone has, found \"root\""},
        Fault{"PositionNotAPair", [](json& a) { a["bones"][1]["position"] = json::array({1}); },
              "Skeletons/Bad: \"bones[1].position\" must be a pair of numbers [x, y], found [1]"},
        Fault{"PositionOutOfRange", [](json& a) { a["bones"][1]["position"] = {0, -2e6}; },
              "Skeletons/Bad: \"bones[1].position\" must be a pair of numbers [x, y], each from "
              "-1000000 to 1000000, found [0,-2000000.0]"},
        Fault{"RotationAsText", [](json& a) { a["bones"][1]["rotation"] = "90"; },
              "Skeletons/Bad: \"bones[1].rotation\" must be a number, found \"90\""},
        Fault{"RotationOutOfRange", [](json& a) { a["bones"][1]["rotation"] = 1e7; },
              "Skeletons/Bad: \"bones[1].rotation\" must be a number from -1000000 to 1000000, "
              "found 10000000.0"},
        Fault{"PartOnMissingBone", [](json& a) { a["parts"][1]["bone"] = "hand"; },
              "Skeletons/Bad: \"parts[1].bone\" must be the name of a bone, found \"hand\""},
        Fault{"NoSkins", [](json& a) { a["skins"] = json::array(); },
              "Skeletons/Bad: \"skins\" is empty: a skeleton needs a skin to be drawn"},
        Fault{"AttachmentForUnknownPart",
              [](json& a) { a["skins"][1]["attachments"]["tail"] = json::object(); },
              "Skeletons/Bad: \"skins[1].attachments.tail\" is not a part"},
        Fault{"UnknownShape",
              [](json& a) { a["skins"][0]["attachments"]["body"]["shape"] = "star"; },
              "Skeletons/Bad: \"skins[0].attachments.body.shape\" must be rect, ellipse or "
              "triangle, found \"star\""},
        Fault{"BadColour",
              [](json& a) { a["skins"][0]["attachments"]["body"]["color"] = "#12345"; },
              "Skeletons/Bad: \"skins[0].attachments.body.color\" must be a colour \"#rrggbb\", "
              "\"#rrggbbaa\", [r, g, b] or [r, g, b, a] with each from 0 to 1, found \"#12345\""},
        Fault{"ColourChannelAboveOne",
              [](json& a) {
                  // The braces make a JSON array of three numbers. Channels run from 0 to 1, not
                  // to 255, so the 2 alone makes the colour invalid.
                  a["skins"][0]["attachments"]["hand"]["color"] = {2, 0, 0};
              },
              "Skeletons/Bad: \"skins[0].attachments.hand.color\" must be a colour \"#rrggbb\", "
              "\"#rrggbbaa\", [r, g, b] or [r, g, b, a] with each from 0 to 1, found [2,0,0]"},
        Fault{"NegativeSize",
              [](json& a) {
                  // Only the first of the two sizes is negative, which is enough to refuse the
                  // pair; 0 would still be allowed.
                  a["skins"][0]["attachments"]["body"]["size"] = {-1, 1};
              },
              "Skeletons/Bad: \"skins[0].attachments.body.size\" must be a pair of sizes [x, y], "
              "neither below 0, found [-1,1]"},
        Fault{"NoDuration", [](json& a) { a["animations"][0].erase("duration"); },
              "Skeletons/Bad: \"animations[0].duration\" is missing"},
        Fault{"ZeroDuration", [](json& a) { a["animations"][0]["duration"] = 0; },
              "Skeletons/Bad: \"animations[0].duration\" must be at least 0.01 s, found 0"},
        Fault{"EventAfterTheEnd", [](json& a) { a["animations"][0]["events"][1]["time"] = 0.9; },
              "Skeletons/Bad: \"animations[0].events[1].time\" must be a time within the "
              "animation's 0..0.5 s, found 0.9"},
        Fault{"EventWithoutName", [](json& a) { a["animations"][0]["events"][0].erase("name"); },
              "Skeletons/Bad: \"animations[0].events[0].name\" is missing"},
        Fault{"KeysOutOfOrder",
              [](json& a) { a["animations"][0]["bones"]["arm"]["rotate"][1]["time"] = 0; },
              "Skeletons/Bad: \"animations[0].bones.arm.rotate[1].time\" must be later than the "
              "key before it (0 s), found 0"},
        Fault{"TimelineOfUnknownBone",
              [](json& a) { a["animations"][3]["bones"]["leg"] = json::object(); },
              "Skeletons/Bad: \"animations[3].bones.leg\" is not a bone"},
        Fault{"UnknownCurve",
              [](json& a) { a["animations"][0]["bones"]["arm"]["rotate"][0]["curve"] = "bouncy"; },
              "Skeletons/Bad: \"animations[0].bones.arm.rotate[0].curve\" must be linear, "
              "stepped or smooth, found \"bouncy\""},
        Fault{"DuplicateAnimation", [](json& a) { a["animations"][1]["name"] = "attack"; },
              "Skeletons/Bad: \"animations[1].name\" must be a name no other animation has, "
              "found \"attack\""},
        Fault{"UnknownFieldDoesNotHideAFault",
              [](json& a) {
                  // The unknown field comes earlier in the asset than the fault. It must neither
                  // be reported as the error nor stop the reader from reaching the parts.
                  a["bones"][0]["colour"] = "red";
                  // "hand" is the name of a part, not of a bone, so the lookup among the bones
                  // fails.
                  a["parts"][1]["bone"] = "hand";
              },
              "Skeletons/Bad: \"parts[1].bone\" must be the name of a bone, found \"hand\""}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.label); });

TEST(SkeletonDataTest, UnknownFieldsAreNamedInWarningsAndLeftOut) {
    json asset = skeltest::SmallAsset();
    // One unknown field at each of four depths: the asset itself, a bone, a skin's attachment and
    // an animation key. Each warning has to carry the full path, or the misspelt field would be
    // hard to find.
    asset["comment"] = "drawn by hand";
    asset["bones"][1]["lenght"] = 2;
    asset["skins"][0]["attachments"]["body"]["colour"] = "#ff0000";
    asset["animations"][0]["bones"]["arm"]["rotate"][0]["ease"] = "in";
    // Capturing has to start before the load, because the warnings are logged while the asset is
    // read.
    engine::LogCapture log;
    auto loaded = SkeletonData::FromJson(asset, "Skeletons/Odd");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    for (const char* field : {"comment", "bones[1].lenght", "skins[0].attachments.body.colour",
                              "animations[0].bones.arm.rotate[0].ease"}) {
        EXPECT_TRUE(log.Has(spdlog::level::warn,
                            fmt::format("Skeletons/Odd: unknown field \"{}\"; it is not read",
                                        field)))
            << field;
    }
    // The red was given under the misspelt "colour", so the body keeps the blue from its "color"
    // field.
    const auto* blue = (*loaded)->FindSkin("blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->attachments[0]->color, (engine::Color{0.0f, 0.0f, 1.0f, 1.0f}));
}

class SkeletonFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests of this fixture that run at the
        // same time do not share or delete each other's files.
        m_Root = std::filesystem::temp_directory_path() /
                 ("mm_skel_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An output file stream does not create folders, so without this Write would produce no
        // file.
        std::filesystem::create_directories(m_Root / "Skeletons");
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }
    // Takes the name without folder or extension: "Small" becomes Skeletons/Small.json, which is
    // loaded as "Skeletons/Small". The stream is a temporary that closes at the end of the
    // statement, so the text is on file before the next load.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(m_Root / "Skeletons" / (name + ".json")) << text;
    }

    std::filesystem::path m_Root;
};

TEST_F(SkeletonFileTest, MissingAndUnparsableFilesAreErrorsNamingTheAsset) {
    engine::Resources resources(m_Root);
    auto missing = engine::skel::LoadSkeletonData(resources, "Skeletons/Nobody");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("Skeletons/Nobody"), std::string::npos) << missing.error();

    // The array and the object are never closed, so this fails in the JSON parser, before any
    // field is checked.
    Write("Broken", "{\"bones\": [");
    auto broken = engine::skel::LoadSkeletonData(resources, "Skeletons/Broken");
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().find("Skeletons/Broken"), std::string::npos) << broken.error();
}

TEST_F(SkeletonFileTest, CacheSharesOneCopyAndRetriesAFailedLoad) {
    engine::skel::SkeletonDataCache cache{engine::Resources(m_Root)};
    Write("Small", skeltest::SmallAsset().dump());
    auto first = cache.Load("Skeletons/Small");
    auto second = cache.Load("Skeletons/Small");
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(second.ok());
    // The same address, not just equal contents: the second load hands out the object made by the
    // first.
    EXPECT_EQ(first->get(), second->get());

    // The file does not exist yet. A cache that remembered this failure would refuse the load
    // below as well.
    EXPECT_FALSE(cache.Load("Skeletons/Later").ok());
    Write("Later", skeltest::SmallAsset().dump());
    EXPECT_TRUE(cache.Load("Skeletons/Later").ok()) << "a failed load is read again";
    // "Small" and "Later" count once each; neither the repeated load nor the failed one adds an
    // entry.
    EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
