// The analytics loggers: the desktop file of JSON lines (valid lines, typed parameters in
// order, one line per event even after a cut or a failed write, a file that cannot be written)
// and the in-memory recorder.
#include "engine/Log.h"
#include "platform/JsonLinesAnalyticsLogger.h"
#include "platform/ScriptedAnalyticsLogger.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace mightmaze::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own to log into, so that line counts and file counts are
// exact.
class JsonLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the name of the running test, so tests run side by side do not write
        // into each other's files.
        m_Dir = fs::temp_directory_path() /
                ("mm_analytics_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that never reached TearDown may have left; old lines would spoil the
        // counts.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // Reads the file as it is on disk now. A last line without a line break is returned too, so a
    // half-written event counts as a line, and a file that cannot be opened gives an empty list.
    static std::vector<std::string> Lines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            lines.push_back(line);
        }
        return lines;
    }

    fs::path m_Dir;
};

TEST_F(JsonLinesTest, WritesOneObjectPerEventWithTypedParametersInOrder) {
    const fs::path file = m_Dir / kAnalyticsFileName;
    JsonLinesAnalyticsLogger logger(file);
    logger.LogEvent("level_1_start");
    // Read while the logger is still open: every event is on disk when the call returns.
    ASSERT_EQ(Lines(file).size(), 1u);
    logger.LogEvent(
        "ad_impression",
        {{"ad_source", "house"}, {"value", 0.0125}, {"slot", std::int64_t{3}}, {"rewarded", true}});

    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "level_1_start");
    // An event without parameters still has a params object, an empty one, so readers need no
    // special case.
    EXPECT_EQ(first["params"], nlohmann::json::object());
    EXPECT_TRUE(first["time"].is_string());

    // ordered_json keeps the keys as they stand in the line. The plain json type sorts them, and
    // would give ad_source, rewarded, slot, value whatever the logger had written.
    const auto second = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(second["event"], "ad_impression");
    std::vector<std::string> keys;
    for (const auto& [key, value] : second["params"].items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_source", "value", "slot", "rewarded"}));
    EXPECT_TRUE(second["params"]["ad_source"].is_string());
    EXPECT_TRUE(second["params"]["value"].is_number_float());
    EXPECT_DOUBLE_EQ(second["params"]["value"].get<double>(), 0.0125);
    // The type must survive, not just the value: 3 stays an integer and true a boolean, neither
    // turned into text.
    EXPECT_TRUE(second["params"]["slot"].is_number_integer());
    EXPECT_TRUE(second["params"]["rewarded"].is_boolean());
}

TEST_F(JsonLinesTest, AppendsToTheEventsOfEarlierRuns) {
    const fs::path file = m_Dir / kAnalyticsFileName;
    // Each logger is a temporary that is gone at the end of its statement, so the second one opens
    // a file it did not write, as a new run would.
    JsonLinesAnalyticsLogger(file).LogEvent("level_1_start");
    JsonLinesAnalyticsLogger(file).LogEvent("level_1_finish");
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "level_1_start");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "level_1_finish");
}

TEST_F(JsonLinesTest, AFullFileIsSetAsideSoThatTheFilesStayBoundedAndTheNewestEventsAreKept) {
    const fs::path file = m_Dir / kAnalyticsFileName;
    // A hundred events cannot fit in two files of 1000 bytes, so the file has to be set aside more
    // than once.
    constexpr std::uintmax_t kLimit = 1000;
    constexpr int kEvents = 100;
    {
        JsonLinesAnalyticsLogger logger(file, kLimit);
        for (int i = 0; i < kEvents / 2; ++i) {
            logger.LogEvent("level_" + std::to_string(i) + "_start");
        }
    }
    // A later run counts the size of the file it finds.
    JsonLinesAnalyticsLogger logger(file, kLimit);
    for (int i = kEvents / 2; i < kEvents; ++i) {
        logger.LogEvent("level_" + std::to_string(i) + "_start");
        // Checked after every event: the limit holds all the time, not only once the file has been
        // set aside.
        ASSERT_LE(fs::file_size(file), kLimit);
    }
    ASSERT_TRUE(fs::exists(logger.rotatedPath()));
    EXPECT_LE(fs::file_size(logger.rotatedPath()), kLimit);
    // The log and a single older file: setting a file aside again replaces the earlier one.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Dir), fs::directory_iterator()), 2)
        << "one file set aside, not one per rotation";
    // The newest events are in order across the two files, every line whole, the last one last.
    auto lines = Lines(logger.rotatedPath());
    const auto current = Lines(file);
    lines.insert(lines.end(), current.begin(), current.end());
    ASSERT_FALSE(lines.empty());
    // Only the newest events survive, so the first number follows from how many lines are left:
    // with 20 lines it would be 100 - 20 = 80, and the last line is always event 99.
    int expected = kEvents - static_cast<int>(lines.size());
    for (const std::string& line : lines) {
        EXPECT_EQ(nlohmann::json::parse(line)["event"],
                  "level_" + std::to_string(expected++) + "_start");
    }
}

TEST_F(JsonLinesTest, AnEventAfterALineCutShortStartsOnALineOfItsOwn) {
    const fs::path file = m_Dir / kAnalyticsFileName;
    {
        // A run that died in the middle of writing an event.
        std::ofstream cut(file);
        // There is no line break at the end, and the closing brace of the block closes the stream,
        // so the logger finds the torn text on disk.
        cut << R"({"time": "2026-12-23T10:00:00.000Z", "event": "level_2_st)";
    }
    JsonLinesAnalyticsLogger(file).LogEvent("level_2_start");
    const auto lines = Lines(file);
    // The torn text stays as a line of its own, which cannot be parsed; only the new event has to
    // be whole.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "level_2_start");
}

TEST_F(JsonLinesTest, TextThatIsNotUtf8StillMakesAValidLine) {
    const fs::path file = m_Dir / kAnalyticsFileName;
    JsonLinesAnalyticsLogger logger(file);
    // The bytes ff and fe never occur in UTF-8, and c3 opens a two-byte character whose second
    // byte is missing. Both the name and a parameter are tried, as nlohmann's dump throws on such
    // text by default.
    logger.LogEvent("click_buy_it_skin_\xff\xfe", {{"placement", std::string("\xc3")}});
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(nlohmann::json::accept(lines[0])) << lines[0];
    // rfind with position 0 tests for a prefix. What stands in for the bad bytes is left open;
    // only the readable part must be kept.
    EXPECT_EQ(
        nlohmann::json::parse(lines[0])["event"].get<std::string>().rfind("click_buy_it_skin_", 0),
        0u);
}

TEST_F(JsonLinesTest, AFileThatCannotBeWrittenIsReportedOnceAndWritingResumesWhenItCan) {
    // A plain file where the folder should be: nothing can be created under it (even as root).
    const fs::path blocked = m_Dir / "data";
    std::ofstream(blocked) << "not a folder";
    const fs::path file = blocked / kAnalyticsFileName;
    // The capture has to exist before the logger, so that an error reported on construction is
    // counted too.
    engine::LogCapture log;
    JsonLinesAnalyticsLogger logger(file);

    logger.LogEvent("level_1_start");
    logger.LogEvent("level_1_finish", {{"value", 1.5}});

    EXPECT_EQ(logger.lostEvents(), 2u);
    int reported = 0;
    for (const auto& line : log.Lines()) {
        // Adds 1 for each error line that names the file; two lost events must still give a single
        // report.
        reported +=
            line.level == spdlog::level::err && line.text.find(file.string()) != std::string::npos;
    }
    EXPECT_EQ(reported, 1);

    // The folder now takes the place of the plain file, and the same logger must notice this by
    // itself at its next event.
    fs::remove(blocked);
    fs::create_directories(blocked);
    logger.LogEvent("level_2_start");
    const auto lines = Lines(file);
    // Only the new event is there: the two lost ones were counted, not kept for later.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "level_2_start");
    EXPECT_TRUE(log.HasFragment(spdlog::level::info, "again"));
}

// The logger opened its file "ab+": a FIFO in its place blocked the game once about 64 KB of
// events were written (at once, when something reads it).
TEST_F(JsonLinesTest, AFifoInPlaceOfTheFileIsRefusedAndTheGameGoesOn) {
    const fs::path fifo = m_Dir / kAnalyticsFileName;
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opened without blocking, since a plain read-only open of a FIFO waits for a writer. With a
    // reader present an open for writing would succeed, so it must be the kind of file that makes
    // the logger refuse.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    engine::LogCapture log;
    JsonLinesAnalyticsLogger logger(fifo);
    // The padding alone comes to 200,000 bytes, far more than the pipe holds, and nothing is read
    // from it: a logger that wrote to it would get stuck here.
    for (int i = 0; i < 2000; ++i) {
        logger.LogEvent("level_1_start", {{"padding", std::string(100, 'x')}});
    }
    ::close(reader);
    EXPECT_EQ(logger.lostEvents(), 2000u);
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "is not a regular file"));
    // The FIFO is left in place and not replaced by a file of the logger's own.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// Two views of one record: TakeNewEventNames gives the names added since its last call, while
// Events keeps all of them with their parameters, taken or not.
TEST(ScriptedAnalyticsLoggerTest, KeepsEveryEventAndHandsOutTheNewNamesOnce) {
    ScriptedAnalyticsLogger logger;
    logger.LogEvent("level_1_start");
    logger.LogEvent("ad_impression", {{"value", 0.5}});
    EXPECT_EQ(logger.TakeNewEventNames(),
              (std::vector<std::string>{"level_1_start", "ad_impression"}));
    EXPECT_TRUE(logger.TakeNewEventNames().empty());
    logger.LogEvent("level_1_finish");
    EXPECT_EQ(logger.TakeNewEventNames(), std::vector<std::string>{"level_1_finish"});
    ASSERT_EQ(logger.Events().size(), 3u);
    EXPECT_EQ(logger.Events()[1], (RecordedEvent{"ad_impression", {AnalyticsParam{"value", 0.5}}}));
}

}  // namespace
}  // namespace mightmaze::platform
