/*
 * Checks the way outside JSON takes into the game, from file to typed fields. Resources finds an
 * asset, reads it with a size bound and parses it; the parser bounds the nesting first; JsonReader
 * then takes single fields out of the object. Bad input must come back as an error that names the
 * asset or field, with a fallback value where a field was asked for. The readers keep their faults
 * in order, and a nested reader shares the list of its parent. The tests run from plain parsing
 * through the readers to files on disk.
 */
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Wraps the inner text in as many arrays as asked: Nested(2, "1") gives "[[1]]". With no inner
// text the innermost array is empty, so the result is valid JSON of exactly that depth.
std::string Nested(int depth, std::string_view inner = "") {
    return std::string(static_cast<size_t>(depth), '[') + std::string(inner) +
           std::string(static_cast<size_t>(depth), ']');
}

struct ParseCase {
    const char* name;
    // Owns its text, since most cases build it at run time.
    std::string text;
    // Empty: the text must parse.
    const char* fault;
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, BoundsNestingBeforeBuildingAnything) {
    const ParseCase& c = GetParam();
    const auto parsed = ParseJson(c.text);
    // A fault is matched as a fragment, so a case need not spell out the whole message.
    if (std::string(c.fault).empty()) {
        EXPECT_TRUE(parsed) << parsed.error();
    } else {
        ASSERT_FALSE(parsed);
        EXPECT_NE(parsed.error().find(c.fault), std::string::npos) << parsed.error();
    }
}

// The messages spell out 64, so they have to change together with kMaxJsonDepth. The 70 open
// braces are not valid JSON either, yet the fault is the depth: nesting is checked before parsing.
// In the escaped quote case, a scan that took \" for the end of the text would be outside any text
// when it reached the 100 braces and would count them.
INSTANTIATE_TEST_SUITE_P(
    Cases, Parse,
    ::testing::Values(
        // A saved record of this shape once overflowed the stack on every launch.
        ParseCase{"SixtyThousandLevels", Nested(60000), "deeper than 64 levels"},
        ParseCase{"OneBeyondTheLimit", Nested(kMaxJsonDepth + 1), "deeper than 64 levels"},
        ParseCase{"AtTheLimit", Nested(kMaxJsonDepth), ""},
        ParseCase{"DeepObjects", std::string(70, '{'), "deeper than"},
        ParseCase{"BracketsInsideTextDoNotCount", "[\"" + std::string(5000, '[') + "\"]", ""},
        ParseCase{"EscapedQuoteKeepsTheTextOpen",
                  R"(["\"" , ")" + std::string(100, '{') + R"("])", ""},
        ParseCase{"NotJson", "{\"a\": ", "does not parse"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DescribeJson, StaysShortHoweverDeepOrWideTheValueIs) {
    nlohmann::json deep = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) {
        // Each round wraps the former value in one more array. Moving it keeps the round cheap;
        // copying would walk all the levels built so far.
        deep = nlohmann::json::array({std::move(deep)});
    }
    const std::string text = DescribeJson(deep);
    // The cut comes at 60 characters plus three dots. That gives the 63 used as the bound for the
    // wide value below, which holds about a megabyte of text.
    EXPECT_EQ(text, std::string(60, '[') + "...");

    nlohmann::json wide = nlohmann::json::object();
    for (int i = 0; i < 10000; ++i) {
        wide[fmt::format("k{}", i)] = std::string(100, 'v');
    }
    EXPECT_LE(DescribeJson(wide).size(), 63u);
    EXPECT_EQ(DescribeJson(nlohmann::json::parse(R"({"a":[1,"b"]})")), R"({"a":[1,"b"]})");
}

struct VectorCase {
    const char* name;
    // JSON text that is put in as the value of the field "offset".
    const char* value;
    bool ok;
    Vec2 expected;
    // A fragment of the fault, or of the log line for the older form.
    const char* message;
};

class ReadVectorField : public ::testing::TestWithParam<VectorCase> {};

TEST_P(ReadVectorField, ReadsOneFormAndTheOlderOneWithALogLine) {
    const VectorCase& c = GetParam();
    LogCapture log;
    // Doubled braces stand for single ones in a format string, so the value "[1]" gives {"offset":
    // [1]}.
    const auto object = nlohmann::json::parse(fmt::format(R"({{"offset": {}}})", c.value));
    JsonReader fields(object, "Slots/Item");
    // The fallback of 7 appears in no case's expected value, so a fallback cannot pass for a value
    // that was read.
    const Vec2 read = fields.Vector("offset", Vec2{7.0f, 7.0f});
    EXPECT_EQ(fields.ok(), c.ok) << fields.error();
    if (c.ok) {
        EXPECT_EQ(read.x, c.expected.x);
        EXPECT_EQ(read.y, c.expected.y);
        // Cases in the current form have an empty message and expect no info line; the older form
        // is accepted but must leave one in the log.
        EXPECT_EQ(log.HasFragment(spdlog::level::info, c.message), *c.message != '\0');
    } else {
        EXPECT_EQ(read.x, 7.0f) << "a fault gives the fallback";
        EXPECT_NE(fields.error().find("Slots/Item"), std::string::npos) << fields.error();
        EXPECT_NE(fields.error().find(c.message), std::string::npos) << fields.error();
    }
}

// In the older form a missing axis reads as 0, but a field other than x and y is refused, so a
// misspelt axis is not taken for a missing one. 1e300 fits a double but not a float, whose largest
// value is about 3.4e38, and must be a fault and not infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadVectorField,
    ::testing::Values(
        VectorCase{"Pair", "[1.5, -2]", true, {1.5f, -2.0f}, ""},
        VectorCase{"OlderForm", R"({"x": 0.5, "y": 3})", true, {0.5f, 3.0f}, "older form"},
        VectorCase{"OlderFormMissingAxisIsZero", R"({"y": 3})", true, {0.0f, 3.0f},
                   "older form"},
        VectorCase{"OneNumber", "[1]", false, {}, "\"offset\" must be a pair"},
        VectorCase{"Text", R"([1, "2"])", false, {}, "\"offset\" must be a pair"},
        VectorCase{"TooLargeForAFloat", "[1e300, 0]", false, {}, "\"offset\" must be a pair"},
        VectorCase{"OlderFormTextAxis", R"({"x": "up"})", false, {}, "\"offset.x\""},
        VectorCase{"OlderFormOtherField", R"({"x": 1, "z": 2})", false, {}, "must be a pair"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each read after a fault still returns something usable, while the error text stays that of the
// first fault, here "rows". The faults that follow, such as the unknown field "extra", do not
// replace it.
TEST(JsonReader, KeepsTheFirstFaultAndGoesOnWithFallbacks) {
    const auto object = nlohmann::json::parse(
        R"({"rows": 0, "name": "", "coins": [1, -2], "speed": "fast", "extra": 1})");
    JsonReader fields(object, "Mazes/Maze_1");
    EXPECT_EQ(fields.Int("rows", 3, 1, 64), 3);
    EXPECT_EQ(fields.Name("name"), "");
    // One value outside 0 to 10 empties the whole list: the valid 1 is not returned alone, which
    // would shift or shorten the data unnoticed.
    EXPECT_TRUE(fields.Ints("coins", 0, 10).empty());
    EXPECT_EQ(fields.Float("speed", 0.5f), 0.5f);
    fields.OnlyFields({"rows", "name", "coins", "speed"});
    EXPECT_EQ(fields.error(), "Mazes/Maze_1: \"rows\" must be a whole number from 1 to 64, found 0");

    // The fault is recorded on construction, before any field is read.
    JsonReader notAnObject(nlohmann::json::array({1}), "Slots/Trap");
    EXPECT_NE(notAnObject.error().find("Slots/Trap: must be an object"), std::string::npos);

    const auto unknown = nlohmann::json::parse(R"({"rows": 2, "colss": 2})");
    JsonReader misspelt(unknown, "Mazes/Maze_2");
    // The check for unknown fields catches a misspelt optional one, which would otherwise just
    // read as its fallback.
    misspelt.OnlyFields({"rows", "cols"});
    EXPECT_EQ(misspelt.error(), "Mazes/Maze_2: unknown field \"colss\"");
}

// A nested object (a power in a slot, a skin in a saved list) reads into its parent's faults,
// naming its fields from the parent's; a lenient reader takes the faults and reads on.
TEST(JsonReader, NestedObjectsShareTheFaultsAndNameTheirFields) {
    const auto object = nlohmann::json::parse(
        R"({"rows": "two", "power": {"type": "Pow", "value": 3}, "skins": [5, {"type": "Sum"}]})");
    JsonReader fields(object, "Slots/Item");
    EXPECT_EQ(fields.Int("rows", 2), 2);
    {
        // The nested reader adds its faults to the parent's list, but its own ok and error look at
        // its own faults alone.
        JsonReader power(fields, "power", object["power"]);
        EXPECT_EQ(power.Int("value", 0), 3);
        EXPECT_TRUE(power.ok()) << "the parent's earlier fault is not the nested reader's";
        // Turns a name into a value, or into nothing when the name is unknown. Choice passes that
        // nothing on as its result and uses its last argument to tell in the message what is
        // allowed.
        const auto parse = [](std::string_view name) {
            return name == "Sum" ? std::optional<int>(1) : std::nullopt;
        };
        EXPECT_EQ(power.Choice("type", parse, "Sum"), std::nullopt);
        EXPECT_EQ(power.error(), R"(Slots/Item: "power.type" must be Sum, found "Pow")");
        // The value is 5 and no object, so making the reader is enough to record a fault; no field
        // is asked for.
        JsonReader entry(fields, "skins[0]", object["skins"][0]);
        JsonReader second(fields, "skins[1]", object["skins"][1]);
        EXPECT_EQ(second.Choice("type", parse, "Sum"), 1);
        EXPECT_TRUE(second.ok());
    }
    EXPECT_EQ(fields.error(), R"(Slots/Item: "rows" must be a whole number from -2147483648 to )"
                              R"(2147483647, found "two")");

    // Three faults in the order they were found: "rows" in the parent, "power.type" and "skins[0]"
    // in the nested readers. Taking them empties the list, so the reader counts as ok again.
    const std::vector<JsonFault> faults = fields.TakeFaults();
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[1].field, "power.type");
    EXPECT_EQ(faults[1].found, R"("Pow")");
    EXPECT_EQ(faults[1].expected, "Sum");
    EXPECT_EQ(faults[2].field, "skins[0]");
    EXPECT_EQ(faults[2].found, "5");
    EXPECT_EQ(faults[2].expected, "an object");
    EXPECT_EQ(faults[2].message, R"(Slots/Item: "skins[0]" must be an object, found 5)");
    EXPECT_TRUE(fields.ok());
    EXPECT_EQ(fields.error(), "");
    // The field still holds the text "two", which is no boolean: the fallback comes back and a new
    // fault is recorded.
    EXPECT_EQ(fields.Bool("rows", true), true);
    EXPECT_FALSE(fields.ok()) << "a fault after the taken ones counts again";
}

// A content folder of its own, removed afterwards.
class ContentFile : public ::testing::Test {
protected:
    // The Resources object gets the path before the folder is emptied and created in the body, so
    // it must not need the folder to exist yet.
    ContentFile()
        : m_Root(std::filesystem::temp_directory_path() /
                 fmt::format("mm_resources_{}",
                             ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          m_Resources(m_Root) {
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root);
    }
    ~ContentFile() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }

    // Has to stay declared ahead of m_Resources: members are initialised in the order of
    // declaration, and m_Resources is built from this path.
    std::filesystem::path m_Root;
    Resources m_Resources;
};

TEST_F(ContentFile, OnlyARegularFileOfASaneSizeIsRead) {
    std::ofstream(m_Root / "Good.json") << R"({"a": 1})";
    ASSERT_TRUE(m_Resources.LoadJson("Good"));

    // A FIFO would block the reader for ever; it is refused before it is opened.
    ASSERT_EQ(mkfifo((m_Root / "Pipe.json").c_str(), 0600), 0);
    const auto pipe = m_Resources.LoadJson("Pipe");
    ASSERT_FALSE(pipe);
    EXPECT_NE(pipe.error().find("is not a regular file"), std::string::npos) << pipe.error();

    // Assets are asked for without their extension, so a directory named "Folder.json" is what the
    // name "Folder" leads to.
    std::filesystem::create_directory(m_Root / "Folder.json");
    const auto folder = m_Resources.LoadJson("Folder");
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.error().find("is not a regular file"), std::string::npos);

    {
        // The block closes the stream, so the whole file is on disk before it is loaded.
        std::ofstream big(m_Root / "Big.json");
        // The brackets and quotes add 4 bytes to the limit, so the file is just over it and would
        // be valid JSON otherwise.
        big << "[\"" << std::string(Resources::kMaxAssetBytes, 'x') << "\"]";
    }
    const auto tooBig = m_Resources.LoadJson("Big");
    ASSERT_FALSE(tooBig);
    EXPECT_NE(tooBig.error().find("is larger than 4194304 bytes"), std::string::npos);

    // The file is small and regular, so it passes the first checks and fails on depth; the error
    // names the asset.
    std::ofstream(m_Root / "Deep.json") << Nested(1000);
    const auto deep = m_Resources.LoadJson("Deep");
    ASSERT_FALSE(deep);
    EXPECT_NE(deep.error().find("asset \"Deep\" nests"), std::string::npos) << deep.error();

    const auto missing = m_Resources.LoadJson("Missing");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("not found"), std::string::npos);
}

// A folder read in place of one of the content's: its assets come from there, under the same
// checks; the rest of the content is read as before.
TEST_F(ContentFile, AFolderFromElsewhereStandsInForOneOfTheContent) {
    const std::filesystem::path elsewhere = m_Root / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(m_Root / "LevelDatas");
    std::ofstream(elsewhere / "Level_1.json") << R"({"from": "elsewhere"})";
    std::ofstream(m_Root / "LevelDatas" / "Level_1.json") << R"({"from": "content"})";
    std::ofstream(m_Root / "Other.json") << R"({"from": "content"})";
    // Gives a new Resources and leaves the original as it was, which the second check below relies
    // on.
    const Resources mounted = m_Resources.WithFolder("LevelDatas", elsewhere);

    EXPECT_EQ((*mounted.LoadJson("LevelDatas/Level_1"))["from"], "elsewhere");
    EXPECT_EQ((*m_Resources.LoadJson("LevelDatas/Level_1"))["from"], "content");
    EXPECT_EQ((*mounted.LoadJson("Other"))["from"], "content");
    // The temporary folder lies inside the content's root, so following ".." would reach
    // Other.json, which exists. The refusal is therefore about the path and not about a missing
    // file.
    EXPECT_FALSE(mounted.LoadJson("LevelDatas/../Other"));
    EXPECT_FALSE(mounted.LoadJson("LevelDatas/Level_2"));
}

}  // namespace
}  // namespace engine
