// What every save store promises its callers, checked on the memory store and the file store
// alike, and the single-value helpers that sit on top of LoadText and SaveText.
#include "SaveTestSupport.h"
#include "engine/Log.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/save/SqliteSaveStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace engine {
namespace {

using test::ScratchFolder;

// Both makers can be built without arguments and offer Store(), which is all the shared fixture
// asks of a kind of store.
class MemoryStoreMaker {
public:
    ISaveStore& Store() { return m_Store; }

private:
    MemorySaveStore m_Store;
};

// Opens a file store in a scratch folder of its own. The folder takes its name from the running
// test, so a maker has to be built while a test is current, as a fixture member is.
class SqliteStoreMaker {
public:
    SqliteStoreMaker() {
        auto opened = SqliteSaveStore::Open(m_Folder.File());
        EXPECT_TRUE(opened) << opened.error();
        m_Store = std::move(opened.value());
    }
    ISaveStore& Store() { return *m_Store; }

private:
    // Declared before m_Store so that it is destroyed after it: the store closes its file first,
    // and only then is the folder removed.
    ScratchFolder m_Folder;
    std::unique_ptr<SqliteSaveStore> m_Store;
};

// googletest builds a new fixture for each test, so every test starts with an empty store of its
// kind.
template <class Maker>
class SaveStoreContract : public ::testing::Test {
protected:
    Maker m_Maker;
    ISaveStore& Store() { return m_Maker.Store(); }
};

using StoreKinds = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
TYPED_TEST_SUITE(SaveStoreContract, StoreKinds);

// Each typed test runs once per kind of store. The fixture is a template base here, so its members
// are reached through this->.
TYPED_TEST(SaveStoreContract, NothingStoredLoadsAsNothing) {
    EXPECT_EQ(this->Store().LoadText("player_data"), std::nullopt);
    EXPECT_EQ(this->Store().GetInt("CountOpenGame", 0), 0);
    EXPECT_EQ(this->Store().GetString("OPEN_AD_UNIT_ID", "fallback"), "fallback");
}

// The second save of "player_data" must replace level 1 with level 2 and leave "setting_data",
// saved in between, as it was.
TYPED_TEST(SaveStoreContract, ASaveReplacesTheValueUnderItsKeyOnly) {
    ASSERT_TRUE(this->Store().SaveText("player_data", R"({"level":1})"));
    ASSERT_TRUE(this->Store().SaveText("setting_data", R"({"soundOn":true})"));
    ASSERT_TRUE(this->Store().SaveText("player_data", R"({"level":2})"));
    EXPECT_EQ(this->Store().LoadText("player_data"), R"({"level":2})");
    EXPECT_EQ(this->Store().LoadText("setting_data"), R"({"soundOn":true})");
}

TYPED_TEST(SaveStoreContract, TextThatIsNotJsonIsRefusedAndThePreviousValueKept) {
    ASSERT_TRUE(this->Store().SaveText("player_data", R"({"level":4})"));
    LogCapture log;
    // Four ways to fail as JSON: no text at all, an object cut short, bare words, and two complete
    // documents in one text.
    for (const char* bad : {"", "{\"level\":5", "level 5", "{} {}"}) {
        EXPECT_FALSE(this->Store().SaveText("player_data", bad)) << bad;
    }
    EXPECT_EQ(this->Store().LoadText("player_data"), R"({"level":4})");
    EXPECT_TRUE(
        log.HasFragment(spdlog::level::err, "Not saving \"player_data\": the text is not JSON"));
}

// The values sit at the edges of their types, and the comparisons are exact, with no tolerance.
// 0.1 has no exact binary form and 5e-324 is the smallest positive double, so a text form with too
// few digits would show up here.
TYPED_TEST(SaveStoreContract, SingleValuesComeBackExactly) {
    ISaveStore& store = this->Store();
    ASSERT_TRUE(store.SetInt("min", std::numeric_limits<int>::min()));
    ASSERT_TRUE(store.SetInt("max", std::numeric_limits<int>::max()));
    ASSERT_TRUE(store.SetBool("IsRemoveAds", true));
    ASSERT_TRUE(store.SetDouble("tenth", 0.1));
    ASSERT_TRUE(store.SetDouble("tiny", 5e-324));
    // Quotes, a newline and characters outside ASCII all need correct escaping or encoding on the
    // way in and out.
    ASSERT_TRUE(store.SetString("OPEN_AD_UNIT_ID", "ca-app-pub-3940/\"quoted\"\n\u00e9\u2603"));
    ASSERT_TRUE(store.SetString("empty", ""));
    EXPECT_EQ(store.GetInt("min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("max", 0), std::numeric_limits<int>::max());
    EXPECT_TRUE(store.GetBool("IsRemoveAds", false));
    EXPECT_EQ(store.GetDouble("tenth", 0), 0.1);
    EXPECT_EQ(store.GetDouble("tiny", 0), 5e-324);
    EXPECT_EQ(store.GetString("OPEN_AD_UNIT_ID", ""), "ca-app-pub-3940/\"quoted\"\n\u00e9\u2603");
    // A stored empty string counts as a value, so the default "x" must not come back.
    EXPECT_EQ(store.GetString("empty", "x"), "");
    // An integer is a number too.
    EXPECT_EQ(store.GetDouble("max", 0), static_cast<double>(std::numeric_limits<int>::max()));
}

// JSON has no form for NaN or infinity, and the bytes ff and fe cannot occur in UTF-8. Each
// refused setter must leave the earlier 30 or "unit-1" in place.
TYPED_TEST(SaveStoreContract, ValuesJsonCannotHoldAreRefusedAndThePreviousValueKept) {
    ISaveStore& store = this->Store();
    ASSERT_TRUE(store.SetDouble("inter_ad_capping_time", 30));
    ASSERT_TRUE(store.SetString("NATIVE_AD_UNIT_ID", "unit-1"));
    LogCapture log;
    EXPECT_FALSE(store.SetDouble("inter_ad_capping_time", std::nan("")));
    EXPECT_FALSE(store.SetDouble("inter_ad_capping_time", std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(store.SetString("NATIVE_AD_UNIT_ID", "bad \xff\xfe utf-8"));
    EXPECT_EQ(store.GetDouble("inter_ad_capping_time", 0), 30);
    EXPECT_EQ(store.GetString("NATIVE_AD_UNIT_ID", ""), "unit-1");
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "Not saving \"inter_ad_capping_time\""));
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "Not saving \"NATIVE_AD_UNIT_ID\""));
}

// A stored value the getter cannot read as its type.
struct WrongTypeCase {
    const char* name;
    // The raw text under the key. It goes in through Put, so it may also be text that is not JSON,
    // which SaveText would refuse.
    const char* stored;
    enum Getter { Int, Bool, Double, String } getter;
    const char* found;  // what the warning says was found
};

class WrongTypeTest : public ::testing::TestWithParam<WrongTypeCase> {};

// Each getter is given a default that is then expected back. The checks after the switch hold for
// all getters: a warning names the key and what was found, and reading alone neither changes the
// stored text nor counts as a save.
TEST_P(WrongTypeTest, WarnsReturnsTheDefaultAndKeepsTheStoredValue) {
    const WrongTypeCase& c = GetParam();
    MemorySaveStore store;
    store.Put("value", c.stored);
    LogCapture log;
    switch (c.getter) {
        case WrongTypeCase::Int:
            EXPECT_EQ(store.GetInt("value", 42), 42);
            break;
        case WrongTypeCase::Bool:
            // A loose conversion would also turn 1 or "true" into true, so for this getter it is
            // the warning checked below that shows the value was refused.
            EXPECT_TRUE(store.GetBool("value", true));
            break;
        case WrongTypeCase::Double:
            EXPECT_EQ(store.GetDouble("value", 2.5), 2.5);
            break;
        case WrongTypeCase::String:
            EXPECT_EQ(store.GetString("value", "def"), "def");
            break;
    }
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "Saved value \"value\""));
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, c.found));
    EXPECT_EQ(store.LoadText("value"), c.stored);
    EXPECT_EQ(store.SaveCount(), 0);
}

// The two range cases are whole numbers just outside a 32-bit int: 4294967296 is 2 to the power
// 32, which would become 0 if cut to 32 bits, and -2147483649 is one below the minimum.
INSTANTIATE_TEST_SUITE_P(
    Getters, WrongTypeTest,
    ::testing::Values(
        WrongTypeCase{"TextForInt", R"("seven")", WrongTypeCase::Int, "holds string \"seven\""},
        WrongTypeCase{"FractionForInt", "1.5", WrongTypeCase::Int, "holds number 1.5"},
        WrongTypeCase{"BoolForInt", "true", WrongTypeCase::Int, "holds boolean true"},
        WrongTypeCase{"IntTooLarge", "4294967296", WrongTypeCase::Int, "in the range of int"},
        WrongTypeCase{"IntTooSmall", "-2147483649", WrongTypeCase::Int, "in the range of int"},
        WrongTypeCase{"NumberForBool", "1", WrongTypeCase::Bool, "holds number 1"},
        WrongTypeCase{"TextForBool", R"("true")", WrongTypeCase::Bool, "holds string"},
        WrongTypeCase{"TextForDouble", R"("30")", WrongTypeCase::Double, "holds string"},
        WrongTypeCase{"NullForDouble", "null", WrongTypeCase::Double, "holds null"},
        WrongTypeCase{"NumberForString", "5", WrongTypeCase::String, "holds number 5"},
        WrongTypeCase{"ObjectForString", R"({"a":1})", WrongTypeCase::String, "holds object"},
        WrongTypeCase{"NotJsonForInt", "{oops", WrongTypeCase::Int, "is not JSON"},
        WrongTypeCase{"NotJsonForString", "plain words", WrongTypeCase::String, "is not JSON"}),
    [](const ::testing::TestParamInfo<WrongTypeCase>& info) { return info.param.name; });

// Switches failure on and off around the same key, so that 3 must survive the failed save of 4,
// and the same save must work once failure is off.
TEST(MemorySaveStoreTest, FailingSavesReturnFalseLogAndKeepThePreviousValue) {
    MemorySaveStore store;
    ASSERT_TRUE(store.SetInt("CountOpenGame", 3));
    store.SetFailSaves(true);
    LogCapture log;
    EXPECT_FALSE(store.SetInt("CountOpenGame", 4));
    EXPECT_FALSE(store.SaveText("player_data", "{}"));
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "Saving \"CountOpenGame\" failed"));
    EXPECT_EQ(store.GetInt("CountOpenGame", 0), 3);
    // A failed first save must not leave an empty record behind.
    EXPECT_FALSE(store.Contains("player_data"));
    // Only the first SetInt counts; the two failed saves do not.
    EXPECT_EQ(store.SaveCount(), 1);
    store.SetFailSaves(false);
    EXPECT_TRUE(store.SetInt("CountOpenGame", 4));
    EXPECT_EQ(store.GetInt("CountOpenGame", 0), 4);
}

}  // namespace
}  // namespace engine
