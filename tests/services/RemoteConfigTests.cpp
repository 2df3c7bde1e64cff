// Remote settings: defaults on a first launch, values taken from a fetch and cached for a later
// run, refused values, fetches that fail, and the desktop service's file.
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/save/MemorySaveStore.h"
#include "platform/FileRemoteConfigService.h"
#include "platform/ScriptedRemoteConfigService.h"
#include "services/RemoteConfigControl.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace mightmaze {
namespace {

using platform::ConfigValue;
using platform::FetchResult;

// Sets the values alone and relies on a fresh FetchResult already describing a fetch that
// succeeded.
FetchResult Success(std::map<std::string, ConfigValue> values) {
    FetchResult result;
    result.values = std::move(values);
    return result;
}

FetchResult Throttled() {
    FetchResult result;
    result.outcome = platform::FetchTaskOutcome::Faulted;
    result.status = platform::LastFetchStatus::Failure;
    result.reason = platform::FetchFailureReason::Throttled;
    return result;
}

// One launch of the game: a holder over a scripted service, on the store the runs share.
class Launch {
public:
    // The store is bound before the component exists, because the holder reads its cached values
    // from it. Loading is over when the constructor returns: CachedValueTest checks the values
    // without stepping a frame. The store must outlive the Launch.
    explicit Launch(engine::ISaveStore& store) {
        DataManager::Bind(&store);
        auto batch = m_Engine.DeferAwake();
        m_Control = m_Engine.CreateGameObject("Services")->AddComponent<RemoteConfigControl>();
        m_Control->SetService(&m_Service);
    }
    // The binding is shared by the whole process, so two launches must not overlap. This body runs
    // before the members are destroyed, so the store is already unbound while the engine is taken
    // down.
    ~Launch() { DataManager::Bind(nullptr); }

    // The first frame (the fetch starts), then the fetch's end on the next.
    void FetchEndsWith(FetchResult result) {
        m_Engine.Step();
        m_Service.CompleteFetch(std::move(result));
        // The finished result reaches the holder's settings in this step, not inside
        // CompleteFetch, so tests read the values after it.
        m_Engine.Step();
    }

    RemoteConfigControl& control() { return *m_Control; }
    platform::ScriptedRemoteConfigService& service() { return m_Service; }

private:
    // Declared before the engine and so destroyed after it: the component owned by the engine
    // holds a pointer to this service. The backend precedes the engine for the same reason.
    platform::ScriptedRemoteConfigService m_Service;
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    RemoteConfigControl* m_Control = nullptr;
};

// The store belongs to the fixture and not to a Launch, so what one launch saves is there for the
// next launch in the same test.
class RemoteConfigTest : public ::testing::Test {
protected:
    engine::MemorySaveStore m_Store;
};

TEST_F(RemoteConfigTest, AFirstLaunchWithoutNetworkRunsOnTheDefaults) {
    Launch launch(m_Store);
    launch.FetchEndsWith(Throttled());
    const RemoteConfigControl& values = launch.control();
    EXPECT_EQ(values.inter_ad_capping_time, 25);
    EXPECT_EQ(values.inter_ad_capping_time_1, 20);
    EXPECT_EQ(values.inter_ad_capping_time_2, 30);
    EXPECT_EQ(values.open_ad_capping_time, 30);
    EXPECT_EQ(values.inter_ad_loop_time, 30);
    EXPECT_EQ(values.time_pause_to_show_AOA, 15);
    EXPECT_TRUE(values.open_ad_on_off);
    EXPECT_TRUE(values.offline_play_on_off);
    // Checks the form of the default id and not its text, so the id can change without touching
    // this test.
    EXPECT_TRUE(RemoteConfigControl::IsUnitIdForm(values.NATIVE_AD_UNIT_ID));
    EXPECT_EQ(launch.service().fetchCount(), 1);
    EXPECT_EQ(launch.service().lastCacheExpiration().count(), 0) << "the fetch used a cache";
    // The defaults went to the service under the remote keys.
    EXPECT_EQ(launch.service().defaults().count("ads_inters_loop"), 1u);
    // The setting's field name and its remote key differ here: the field inter_ad_loop_time is
    // fetched as "ads_inters_loop". Sending the field name would give the service a default for a
    // key that is never fetched.
    EXPECT_EQ(launch.service().defaults().count("inter_ad_loop_time"), 0u);
}

TEST_F(RemoteConfigTest, AFetchedLoopTimeIsCachedUnderItsOwnKeyAndUsedByALaterRunOffline) {
    {
        // The inner block ends the first launch, and with it the store binding, before the second
        // one binds the same store.
        Launch first(m_Store);
        first.FetchEndsWith(Success({{"ads_inters_loop", ConfigValue(std::int64_t{45})},
                                     {"open_ad_capping_time", ConfigValue(std::int64_t{60})},
                                     {"inter_ad_capping_time", ConfigValue(12.9)}}));
        EXPECT_EQ(first.control().inter_ad_loop_time, 45);
        EXPECT_EQ(first.control().open_ad_capping_time, 60);
        // A fractional number is accepted for a whole-number setting and loses its fraction: 12.9
        // becomes 12.
        EXPECT_EQ(first.control().inter_ad_capping_time, 12) << "not truncated toward zero";
    }
    // The cache uses the field name, not the remote key the value came under. Changing a cache key
    // would orphan the values saved by earlier runs.
    EXPECT_EQ(m_Store.GetInt("inter_ad_loop_time", -1), 45);
    Launch later(m_Store);
    later.FetchEndsWith(Throttled());
    EXPECT_EQ(later.control().inter_ad_loop_time, 45);
    // The cache holds the 12 that was applied, so a later offline run agrees with the run that
    // fetched it.
    EXPECT_EQ(later.control().inter_ad_capping_time, 12);
}

TEST_F(RemoteConfigTest, AThrottledFetchChangesNothingAndStillRaisesTheDoneEvent) {
    // 40 differs from the default of 25, so the test can tell a kept cached value from a reset to
    // the default.
    m_Store.SetInt("inter_ad_capping_time", 40);
    Launch launch(m_Store);
    int done = 0;
    // The event is static and outlives this launch, while the listener refers to a local counter.
    // It has to be removed before the test returns, or a later fetch would call into a dead stack
    // frame.
    const int id = RemoteConfigControl::OnFetchDone.Add([&] { ++done; });
    launch.FetchEndsWith(Throttled());
    RemoteConfigControl::OnFetchDone.Remove(id);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(launch.control().inter_ad_capping_time, 40);
    EXPECT_EQ(m_Store.GetInt("inter_ad_capping_time", -1), 40);
}

// A fetch result paired with the log text it must produce. The text is matched as a fragment, so
// the row for a successful fetch can stop before the time, which changes from run to run.
struct OutcomeLine {
    const char* name;
    FetchResult result;
    // The one line the outcome logs, at info.
    const char* line;
};

class FetchOutcomeLog : public RemoteConfigTest,
                        public ::testing::WithParamInterface<OutcomeLine> {};

// Each outcome says what happened in plain words, and an ordinary launch without remote settings
// logs nothing a newcomer reads as an error.
TEST_P(FetchOutcomeLog, SaysWhatHappenedInPlainWords) {
    // Capture starts before the launch is built, so lines logged while loading the defaults are
    // held to the same rule as those of the fetch.
    engine::LogCapture log;
    Launch launch(m_Store);
    launch.FetchEndsWith(GetParam().result);
    EXPECT_TRUE(log.HasFragment(spdlog::level::info, GetParam().line));
    for (const engine::LogLine& line : log.Lines()) {
        EXPECT_LT(line.level, spdlog::level::warn) << line.text;
        // The search is case-sensitive, hence both spellings. "fail" also catches "failed" and
        // "failure".
        for (const char* word : {"error", "Error", "fail", "Fail"}) {
            EXPECT_EQ(line.text.find(word), std::string::npos) << line.text;
        }
    }
}

// The note is quoted in the log line, so a note used with FetchOutcomeLog must itself avoid the
// words that test forbids.
FetchResult FailedWith(std::string note) {
    FetchResult result;
    result.outcome = platform::FetchTaskOutcome::Faulted;
    result.status = platform::LastFetchStatus::Failure;
    result.reason = platform::FetchFailureReason::Error;
    result.failureNote = std::move(note);
    return result;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FetchOutcomeLog,
    ::testing::Values(
        OutcomeLine{"NoFile", FailedWith("no remote settings file was given"),
                    "Remote settings: not fetched (no remote settings file was given); the saved "
                    "values (or the defaults) stay in force"},
        OutcomeLine{"Throttled", Throttled(), "Remote settings: not fetched, the service holds"},
        OutcomeLine{"Fetched", Success({}), "Remote settings fetched at "}),
    [](const auto& info) { return std::string(info.param.name); });

// The key is the one the service sends, so the loop time appears as "ads_inters_loop" and not
// under its field name.
struct RefusedCase {
    const char* name;
    const char* key;
    ConfigValue value;
};

class RefusedValueTest : public RemoteConfigTest,
                         public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedValueTest, TheSettingKeepsItsValueAndTheOthersStillApply) {
    const RefusedCase& test = GetParam();
    Launch launch(m_Store);
    // Copies the settings part by value. A reference would follow the fetch and the comparisons
    // below would compare the object with itself.
    const RemoteConfigValues before = launch.control();
    // The second value is acceptable and differs from the default of 15, so reading 20 afterwards
    // proves that the fetch was applied and that a refusal concerns one value, not the whole
    // fetch.
    launch.FetchEndsWith(Success({{test.key, test.value},
                                  {"time_pause_to_show_AOA", ConfigValue(std::int64_t{20})}}));
    const RemoteConfigControl& after = launch.control();
    // All four settings are compared in each row, whichever one was refused. One body serves the
    // whole table and also notices a value landing in the wrong setting.
    EXPECT_EQ(after.open_ad_on_off, before.open_ad_on_off);
    EXPECT_EQ(after.inter_ad_capping_time, before.inter_ad_capping_time);
    EXPECT_EQ(after.inter_ad_loop_time, before.inter_ad_loop_time);
    EXPECT_EQ(after.NATIVE_AD_UNIT_ID, before.NATIVE_AD_UNIT_ID);
    EXPECT_EQ(after.time_pause_to_show_AOA, 20);
}

// Each row's value would change its setting if it were let through: "false" and 0 would turn off a
// switch that is on by default, and "10" would replace 25. 1e12 is a number of the right sign but
// does not fit a 32-bit int. A loop time of 2 is positive and still too short.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValueTest,
    ::testing::Values(
        RefusedCase{"SwitchAsText", "open_ad_on_off", ConfigValue(std::string("false"))},
        RefusedCase{"SwitchAsNumber", "open_ad_on_off", ConfigValue(std::int64_t{0})},
        RefusedCase{"SecondsAsText", "inter_ad_capping_time", ConfigValue(std::string("10"))},
        RefusedCase{"NegativeCapping", "inter_ad_capping_time", ConfigValue(std::int64_t{-5})},
        RefusedCase{"HugeCapping", "inter_ad_capping_time", ConfigValue(1e12)},
        RefusedCase{"LoopShorterThanItsWarning", "ads_inters_loop", ConfigValue(std::int64_t{2})},
        RefusedCase{"IdOfTheWrongForm", "NATIVE_AD_UNIT_ID",
                    ConfigValue(std::string("ca-app-pub-123/456"))},
        RefusedCase{"IdAsNumber", "NATIVE_AD_UNIT_ID", ConfigValue(std::int64_t{42})}),
    [](const auto& info) { return std::string(info.param.name); });

// A kill while the cache was written one value a save left a mix of two fetches: the whole
// cache is now one save.
TEST_F(RemoteConfigTest, AFetchIsCachedInOneSave) {
    Launch launch(m_Store);
    // Counted after the launch is built, so saves made during start-up are not blamed on the
    // fetch.
    const int before = m_Store.SaveCount();
    launch.FetchEndsWith(Success({{"ads_inters_loop", ConfigValue(std::int64_t{45})},
                                  {"open_ad_capping_time", ConfigValue(std::int64_t{60})}}));
    EXPECT_EQ(m_Store.SaveCount(), before + 1);
    EXPECT_EQ(m_Store.GetInt("inter_ad_loop_time", -1), 45);
    EXPECT_EQ(m_Store.GetInt("open_ad_capping_time", -1), 60);
    // The fetch did not name this setting, yet it is saved with its current value, the default 25:
    // the cache is written as a whole set.
    EXPECT_EQ(m_Store.GetInt("inter_ad_capping_time", -1), 25);
}

// The cache is a file on the player's machine: a value the fetch would refuse once loaded from
// it without a word.
struct CachedCase {
    const char* name;
    // The field name, as the cache uses it, so the loop time is "inter_ad_loop_time" here and not
    // the remote key.
    const char* cacheKey;
    // The JSON text exactly as it lies in the store, so a string value carries its own quotes.
    const char* stored;
};

class CachedValueTest : public RemoteConfigTest,
                        public ::testing::WithParamInterface<CachedCase> {};

TEST_P(CachedValueTest, PassesTheChecksOfAFetchedOne) {
    // Put stores the text as given, which makes it possible to plant broken JSON such as {12. It
    // must happen before the launch, since the cache is read while the launch is built.
    m_Store.Put(GetParam().cacheKey, GetParam().stored);
    m_Store.Put("time_pause_to_show_AOA", "20");
    engine::LogCapture log;
    Launch launch(m_Store);
    // A default-constructed set holds the built-in values, so the test needs no copy of the
    // numbers.
    const RemoteConfigValues defaults;
    const RemoteConfigControl& loaded = launch.control();
    EXPECT_EQ(loaded.open_ad_on_off, defaults.open_ad_on_off);
    EXPECT_EQ(loaded.inter_ad_capping_time, defaults.inter_ad_capping_time);
    EXPECT_EQ(loaded.inter_ad_loop_time, defaults.inter_ad_loop_time);
    EXPECT_EQ(loaded.NATIVE_AD_UNIT_ID, defaults.NATIVE_AD_UNIT_ID);
    EXPECT_EQ(loaded.time_pause_to_show_AOA, 20) << "the other cached values still apply";
    // The warning matters as much as the value. In the row SwitchAsNumber a 1 taken as true would
    // equal the default, and the warning is what shows that it was refused.
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn,
                                std::string("the cached \"") + GetParam().cacheKey + "\""));
    // Guards the row IdWithANewline: in the raw string \n is a backslash and an n, and parsing the
    // JSON turns them into a real line break that must not reach the log.
    for (const engine::LogLine& line : log.Lines()) {
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cache, CachedValueTest,
    ::testing::Values(CachedCase{"NegativeCapping", "inter_ad_capping_time", "-1"},
                      CachedCase{"LoopOfZero", "inter_ad_loop_time", "0"},
                      CachedCase{"IdWithANewline", "NATIVE_AD_UNIT_ID",
                                 R"("ca-app-pub-3940256099942544/2247696110\n[error] forged")"},
                      CachedCase{"SwitchAsNumber", "open_ad_on_off", "1"},
                      CachedCase{"NotJson", "inter_ad_capping_time", "{12"}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused remote text was logged as it stood: a newline in it forged a log line, and NUL and
// bytes that are not UTF-8 reached the log.
TEST_F(RemoteConfigTest, ARefusedTextIsLoggedEscaped) {
    Launch launch(m_Store);
    // Capture starts after the launch is built, so the lines examined come from the fetch.
    engine::LogCapture log;
    // The explicit length 8 keeps the NUL inside the second text (3 + 1 + 4 characters); without
    // it the string would end at "nul".
    launch.FetchEndsWith(
        Success({{"OPEN_AD_UNIT_ID", ConfigValue(std::string("x\n[error] forged \xff"))},
                 {"NATIVE_AD_UNIT_ID", ConfigValue(std::string("nul\0here", 8))}}));
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, R"("x\n[error] forged \xff")"));
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, R"("nul\u0000here")"));
    for (const engine::LogLine& line : log.Lines()) {
        // The length 3 is needed here too, as the set of forbidden characters has a NUL in the
        // middle.
        EXPECT_EQ(line.text.find_first_of(std::string("\n\0\xff", 3)), std::string::npos)
            << line.text;
    }
}

// A file in a folder of its own, removed with it.
class ConfigFile {
public:
    // The folder is named after the object's own address, so two ConfigFile objects alive at once
    // in a process get different folders.
    explicit ConfigFile(const std::string& text)
        : m_Dir(std::filesystem::temp_directory_path() /
                ("mm_remote_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
        std::filesystem::create_directories(m_Dir);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the constructor returns and a test reads it.
        std::ofstream(path()) << text;
    }
    // Takes the whole folder away, so the object must stay alive until the file has been read.
    ~ConfigFile() { std::filesystem::remove_all(m_Dir); }
    std::filesystem::path path() const { return m_Dir / "remote.json"; }

private:
    std::filesystem::path m_Dir;
};

// The text of a settings file and what reading it must give. The last field counts the values that
// come out, and is 0 for each failed fetch in the table.
struct FileCase {
    const char* name;
    const char* text;
    platform::LastFetchStatus status;
    platform::FetchFailureReason reason;
    size_t values;
};

class RemoteFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(RemoteFileTest, TheFileGivesTheFetchItsOutcome) {
    const FileCase& test = GetParam();
    const ConfigFile file(test.text);
    // Taken once and passed in, so the end of a throttle is compared with the very moment the
    // reader counted from.
    const auto now = std::chrono::system_clock::now();
    const FetchResult result = platform::FileRemoteConfigService::ReadFile(file.path(), now);
    EXPECT_EQ(result.status, test.status);
    EXPECT_EQ(result.reason, test.reason);
    EXPECT_EQ(result.values.size(), test.values);
    // Also covers the rows whose wait is unusable, the text "soon" and 1e300 seconds: the end time
    // must still lie ahead, which an overflow into the past would break.
    if (test.reason == platform::FetchFailureReason::Throttled) {
        EXPECT_GT(result.throttledEndTime, now);
    }
}

// The "_fetch" entry decides the outcome before the settings count: the row Throttled also holds a
// loop time of 45 and still gives no values. The row Values has no such entry and yields both of
// its settings.
INSTANTIATE_TEST_SUITE_P(
    Files, RemoteFileTest,
    ::testing::Values(
        FileCase{"Values", R"({"ads_inters_loop": 45, "open_ad_on_off": false})",
                 platform::LastFetchStatus::Success, platform::FetchFailureReason::None, 2},
        FileCase{"Throttled", R"({"_fetch": "throttled", "ads_inters_loop": 45})",
                 platform::LastFetchStatus::Failure, platform::FetchFailureReason::Throttled, 0},
        FileCase{"ServerError", R"({"_fetch": "server_error"})",
                 platform::LastFetchStatus::Failure, platform::FetchFailureReason::Error, 0},
        FileCase{"NotJson", "{ads", platform::LastFetchStatus::Failure,
                 platform::FetchFailureReason::Error, 0},
        // Read with the wrong type, this once ended the game from the fetch's worker thread.
        FileCase{"ThrottleAsText", R"({"_fetch": "throttled", "_throttle_seconds": "soon"})",
                 platform::LastFetchStatus::Failure, platform::FetchFailureReason::Throttled, 0},
        FileCase{"ThrottleBeyondAYear", R"({"_fetch": "throttled", "_throttle_seconds": 1e300})",
                 platform::LastFetchStatus::Failure, platform::FetchFailureReason::Throttled, 0},
        FileCase{"NestedTooDeep", R"({"a": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
                 platform::LastFetchStatus::Failure, platform::FetchFailureReason::Error, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The number is 2^64 - 1, which read as a signed 64-bit integer would become -1. As a double it is
// about 1.8e19, above the limit of 1e19 used here, while the largest signed 64-bit value, about
// 9.2e18, lies below it.
TEST(RemoteFileService, AWholeNumberPast64BitsIsNotWrappedIntoANegativeOne) {
    const ConfigFile file(R"({"ads_inters_loop": 18446744073709551615})");
    const FetchResult result = platform::FileRemoteConfigService::ReadFile(
        file.path(), std::chrono::system_clock::now());
    ASSERT_EQ(result.values.count("ads_inters_loop"), 1u);
    EXPECT_GT(result.values.at("ads_inters_loop").DoubleValue(), 1e19);
}

// The key of a value no setting can take was logged in two pairs of quotes (""ads_inters_loop"").
TEST(RemoteFileService, AValueNoSettingCanTakeIsLoggedUnderItsKeyQuotedOnce) {
    const ConfigFile file(R"({"ads_inters_loop": null, "open_ad_on_off": [true]})");
    engine::LogCapture log;
    const FetchResult result = platform::FileRemoteConfigService::ReadFile(
        file.path(), std::chrono::system_clock::now());
    // Null and an array are dropped one by one with a warning each; neither gets an entry in the
    // result.
    EXPECT_TRUE(result.values.empty());
    // The fragment starts with the colon and space before the key, so a second pair of quotes
    // around the key would break the match.
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, R"(: "ads_inters_loop" holds null,)"));
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, R"(: "open_ad_on_off" holds [true],)"));
}

// Opening a FIFO for reading blocks until a writer appears, and /dev/zero never reaches an end, so
// the reader has to find out what kind of file it has before it reads. A regression here shows as
// a test that does not finish.
TEST(RemoteFileService, AFileThatIsNoRegularFileIsAFailedFetchNotAHang) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mm_remote_fifo";
    std::filesystem::create_directories(dir);
    const std::filesystem::path fifo = dir / "remote.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Three kinds of non-regular file: the FIFO, an endless device and the folder itself.
    for (const std::filesystem::path& file : {fifo, std::filesystem::path("/dev/zero"), dir}) {
        const FetchResult result =
            platform::FileRemoteConfigService::ReadFile(file, std::chrono::system_clock::now());
        EXPECT_EQ(result.status, platform::LastFetchStatus::Failure) << file;
        EXPECT_EQ(result.reason, platform::FetchFailureReason::Error) << file;
    }
    std::filesystem::remove_all(dir);
}

TEST(RemoteFileService, AMissingFileIsAFailedFetchAndTheResultArrivesOnThePumpingThread) {
    platform::FileRemoteConfigService service("/nonexistent/mightmaze/remote.json", true);
    // Stays empty until the callback runs, which separates "not called yet" from any outcome.
    std::optional<platform::FetchTaskOutcome> outcome;
    service.FetchAsync(std::chrono::seconds(0), [&](platform::FetchTaskOutcome ended) {
        outcome = ended;
    });
    EXPECT_FALSE(outcome.has_value()) << "the result came inside the call";
    // The callback runs inside Pump, so the thread that calls Pump is the one that receives the
    // result. A single call has to be enough.
    service.Pump();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, platform::FetchTaskOutcome::Faulted);
    EXPECT_EQ(service.Info().lastFetchStatus, platform::LastFetchStatus::Failure);
}

// A run that names no file: every fetch ends, failed and saying why, not only the first.
TEST(RemoteFileService, WithoutAFileEachFetchFailsOnTheNextPumpSayingNoFileWasGiven) {
    platform::FileRemoteConfigService service(std::nullopt, false);
    // A pump with no fetch under way must change nothing; in particular it must not use up the
    // answer meant for the first fetch.
    service.Pump();
    for (int fetch = 0; fetch < 2; ++fetch) {
        std::optional<platform::FetchTaskOutcome> outcome;
        service.FetchAsync(std::chrono::seconds(0), [&](platform::FetchTaskOutcome ended) {
            outcome = ended;
        });
        // Between the call and the pump the fetch counts as running, even though its failure is
        // already certain. On the second round this also shows that the earlier Failure was
        // replaced.
        EXPECT_EQ(service.Info().lastFetchStatus, platform::LastFetchStatus::Pending);
        EXPECT_FALSE(outcome.has_value()) << "the result came inside the call";
        service.Pump();
        ASSERT_TRUE(outcome.has_value()) << "fetch " << fetch;
        EXPECT_EQ(*outcome, platform::FetchTaskOutcome::Faulted);
        const platform::ConfigInfo info = service.Info();
        EXPECT_EQ(info.lastFetchStatus, platform::LastFetchStatus::Failure);
        EXPECT_EQ(info.lastFetchFailureReason, platform::FetchFailureReason::Error);
        // The same words are the note in the NoFile row of FetchOutcomeLog, where they end up in
        // the log line. Rewording the service's note means changing both places.
        EXPECT_NE(info.failureNote.find("no remote settings file was given"), std::string::npos)
            << info.failureNote;
    }
}

}  // namespace
}  // namespace mightmaze
