// The values of the views that content sets: each read on its own, so that a wrong one keeps
// its default, is logged, and costs none of the others.
#include "app/UIScene.h"
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "TestNames.h"

#include <cstdint>
#include <vector>

namespace mightmaze {
namespace {

// Feeds small JSON texts to UIEconomy::FromJson and compares the four values it returns, and the
// lines it logs, with a table of cases. One parameterised test runs every row, and it opens the
// log capture before the parse so that lines written while reading are caught. A row with a bad or
// missing value expects the default in its place: 100 for the reward, 1000 for the unlock, the
// shared gacha list and a doubling. Good values beside a bad one must still come through.
struct EconomyCase {
    const char* name;
    const char* file;
    std::int32_t coinReward;
    std::int32_t priceUnlock;
    std::vector<std::int32_t> coinGachas;
    Power x2Power;
    // A fragment of an error line; empty: no error.
    const char* logged;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EconomyCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const EconomyCase& c, std::ostream* os) {
    *os << c.name;
}

class EconomyFile : public ::testing::TestWithParam<EconomyCase> {};

TEST_P(EconomyFile, EachValueIsReadOrKeepsItsDefault) {
    const EconomyCase& c = GetParam();
    engine::LogCapture log;
    const UIEconomy economy = UIEconomy::FromJson(nlohmann::json::parse(c.file));
    EXPECT_EQ(economy.coinReward, c.coinReward);
    EXPECT_EQ(economy.priceUnlock, c.priceUnlock);
    EXPECT_EQ(economy.coinGachas, c.coinGachas);
    EXPECT_EQ(economy.x2Power, c.x2Power);
    if (*c.logged != '\0') {
        EXPECT_TRUE(log.HasFragment(spdlog::level::err, c.logged)) << c.logged;
    } else {
        // A row without an expected error is held to more than that: a warning fails it too, while
        // lines below warn are allowed.
        for (const engine::LogLine& line : log.Lines()) {
            EXPECT_LT(line.level, spdlog::level::warn) << line.text;
        }
    }
}

// The default list as the test expects it, used by every row but EveryValue. A changed default has
// to be changed here as well.
const std::vector<std::int32_t> kGachas{50, 100, 150, 200, 300, 500};
constexpr Power kX2{PowerType::Mul, 2};

// EveryValue sets the price to 0, so zero has to count as a value and not as missing. GachaOfText
// puts a good 5 before the text: a reader that kept the good entries would return {5}, but the row
// expects the whole default list.
INSTANTIATE_TEST_SUITE_P(
    Cases, EconomyFile,
    ::testing::Values(
        EconomyCase{"EveryValue",
                    R"({"VictoryPopup": {"m_CoinReward": 40}, "BuySkinPopup": {"m_PriceUnlock": 0},
                        "GameplayUI": {"m_X2Power": {"type": "Sum", "value": 9}},
                        "LuckyBoxPopup": {"m_CoinGachas": [7]}})",
                    40,
                    0,
                    {7},
                    {PowerType::Sum, 9},
                    ""},
        EconomyCase{"MissingViewsKeepTheirDefaults", R"({"BuySkinPopup": {}})", 100, 1000, kGachas,
                    kX2, ""},
        EconomyCase{
            "NegativeRewardAlone",
            R"({"VictoryPopup": {"m_CoinReward": -5}, "BuySkinPopup": {"m_PriceUnlock": 7}})", 100,
            7, kGachas, kX2,
            R"(UI/Economy: "VictoryPopup.m_CoinReward" must be a whole number from 0 to )"
            R"(2147483647, found -5; 100 is used)"},
        EconomyCase{"EmptyGachas", R"({"LuckyBoxPopup": {"m_CoinGachas": []}})", 100, 1000, kGachas,
                    kX2, R"("LuckyBoxPopup.m_CoinGachas" must be a list of at least one)"},
        EconomyCase{"GachaOfText", R"({"LuckyBoxPopup": {"m_CoinGachas": [5, "ten"]}})", 100, 1000,
                    kGachas, kX2, "the default list is used"},
        EconomyCase{"UnknownX2Type",
                    R"({"GameplayUI": {"m_X2Power": {"type": "Pow", "value": 2}},
                        "VictoryPopup": {"m_CoinReward": 1}})",
                    1, 1000, kGachas, kX2,
                    R"("GameplayUI.m_X2Power.type" must be Sum, Sub, Mul or Div, found "Pow"; x2)"},
        EconomyCase{"ViewNotAnObject", R"({"BuySkinPopup": 500})", 100, 1000, kGachas, kX2,
                    R"("BuySkinPopup" must be an object, found 500; 1000 is used)"},
        EconomyCase{"NotAnObject", "[100]", 100, 1000, kGachas, kX2,
                    "UI/Economy: must be an object, found [100]; every default is used"}),
    mmtest::ParamName());

}  // namespace
}  // namespace mightmaze
