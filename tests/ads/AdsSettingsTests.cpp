// The ad account values read from content: the shipped file is usable, and a value of the wrong
// form is refused with a message that names the entry but never shows the value.
#include "ads/AdsSettings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace mightmaze {
namespace {

// Loads ad settings through LoadAdsSettings from two kinds of content root: the shipped directory,
// and a temporary one holding a copy of the shipped file with a single entry overwritten. Because
// the rest of the copy is unchanged, a refusal can be put down to that entry. The fixture names
// and removes the temporary directory, while the test body creates and fills it.
TEST(AdsSettingsTest, TheShippedSettingsAreUsable) {
    const auto settings = LoadAdsSettings(engine::Resources(MM_CONTENT_DIR));
    ASSERT_TRUE(settings.ok()) << settings.error();
    EXPECT_TRUE(IsAdSdkKeyForm(settings->adSdkKey));
    EXPECT_TRUE(IsAdUnitIdForm(settings->interstitialAdUnitId));
    EXPECT_FALSE(settings->isShowMRECWhenIntersFailed);
}

// The name goes into both the test name and the directory name, so it must be unique. The value is
// JSON, so a case can have the wrong type as well as bad text.
struct BrokenCase {
    const char* name;
    const char* entry;
    nlohmann::json value;
};

class BrokenSettingsTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    BrokenSettingsTest()
        : m_Dir(std::filesystem::temp_directory_path() /
                ("mm_ads_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 GetParam().name)) {}
    // Runs after a failed ASSERT too, and remove_all accepts a path that was never created.
    ~BrokenSettingsTest() override { std::filesystem::remove_all(m_Dir); }

    std::filesystem::path m_Dir;
};

TEST_P(BrokenSettingsTest, TheFileIsRefusedNamingTheEntryWithoutItsValue) {
    const BrokenCase& test = GetParam();
    std::ifstream shipped(std::filesystem::path(MM_CONTENT_DIR) / "Ads" / "AdsSettings.json");
    nlohmann::json settings = nlohmann::json::parse(shipped);
    settings[test.entry] = test.value;
    std::filesystem::create_directories(m_Dir / "Ads");
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // the loader reads it.
    std::ofstream(m_Dir / "Ads" / "AdsSettings.json") << settings.dump();

    const auto loaded = LoadAdsSettings(engine::Resources(m_Dir));
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find(test.entry), std::string::npos) << loaded.error();
    // Numbers are skipped because get<std::string>() throws on them.
    if (test.value.is_string()) {
        EXPECT_EQ(loaded.error().find(test.value.get<std::string>()), std::string::npos)
            << "the message shows the account value";
    }
}

// KeyWithSpaces has 43 + 1 + 42 = 86 characters, the length of the fixture's test key, so its
// length is not what sets it apart. LongUnit has 17 digits against the 16 of the fixture's unit
// ids.
INSTANTIATE_TEST_SUITE_P(
    Entries, BrokenSettingsTest,
    ::testing::Values(BrokenCase{"ShortKey", "adSdkKey", "abcDEF123_-"},
                      BrokenCase{"KeyWithSpaces", "adSdkKey", std::string(43, 'a') + " " +
                                                                  std::string(42, 'b')},
                      BrokenCase{"UpperCaseUnit", "bannerAdUnitId", "ABCDEF0123456789"},
                      BrokenCase{"LongUnit", "rewardedAdUnitId", "0123456789abcdef0"},
                      BrokenCase{"UnitAsNumber", "mrecAdUnitId", 12345},
                      BrokenCase{"UnknownPosition", "defaultBannerPosition", "middle"},
                      BrokenCase{"NegativeDelay", "timeDelayShowBtnCloseIntersFake", -1.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mightmaze
