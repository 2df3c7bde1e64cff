/*
 * Pins the arithmetic of powers with tables: what a gain, a loss, a trap and a battle blow make of
 * a 32-bit power or a 64-bit health, wrap-around and division by zero included. The tables are
 * lists of plain structs that a parameterised suite feeds row by row to one test body, so a new
 * edge case is a new row. The later tests cover the text side: shortened numbers, room labels,
 * type names and a power read from JSON, where the returned value and the reader's error are
 * checked together. The tests share no mutable state, so their order does not matter.
 */
#include "core/Power.h"
#include "core/PowerJson.h"
#include "core/Utils.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "TestNames.h"

#include <cstdint>
#include <limits>

namespace mightmaze {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// A row for the gain suite or the loss suite: `power` is the value before, `expected` the value
// after `applied` has acted on it.
struct RuleCase {
    const char* name;
    std::int32_t power;
    Power applied;
    std::int32_t expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the struct's
// namespace. Without it a failing row would be printed as raw bytes instead of by name.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class GainRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(GainRule, ChangesPower) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(ApplyGain(c.power, c.applied), c.expected);
}

// Only Mul multiplies; Sum, Sub and Div all add. Results wrap to 32 bits: kMax * 2 is 4294967294,
// which reads as -2, and kMin * -1 is 2147483648, which lands on kMin again. Signed overflow is
// undefined in C++, so plain int32 arithmetic cannot be relied on for these rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, GainRule,
    ::testing::Values(RuleCase{"MulMultiplies", 7, {PowerType::Mul, 3}, 21},
                      RuleCase{"SumAdds", 7, {PowerType::Sum, 3}, 10},
                      RuleCase{"SubStillAdds", 7, {PowerType::Sub, 3}, 10},
                      RuleCase{"DivStillAdds", 7, {PowerType::Div, 3}, 10},
                      RuleCase{"AddOverflowWraps", kMax, {PowerType::Sum, 1}, kMin},
                      RuleCase{"MulOverflowWraps", kMax, {PowerType::Mul, 2}, -2},
                      RuleCase{"MulLowestByMinusOne", kMin, {PowerType::Mul, -1}, kMin},
                      RuleCase{"MulByZero", 123, {PowerType::Mul, 0}, 0}),
    mmtest::ParamName());

class LossRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(LossRule, ChangesPower) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(ApplyLoss(c.power, c.applied), c.expected);
}

// Only Div divides; the other three subtract. Quotients lose their fraction toward zero, so -7 / 2
// is -3, not -4. A zero divisor gives 0 and kMin / -1 stays kMin, both of which would be undefined
// behaviour as plain int32 divisions.
INSTANTIATE_TEST_SUITE_P(
    Cases, LossRule,
    ::testing::Values(RuleCase{"DivTruncates", 7, {PowerType::Div, 2}, 3},
                      RuleCase{"DivTruncatesTowardZero", -7, {PowerType::Div, 2}, -3},
                      RuleCase{"DivNegativeDivisor", 7, {PowerType::Div, -2}, -3},
                      RuleCase{"DivByZeroGivesZero", 7, {PowerType::Div, 0}, 0},
                      RuleCase{"DivByMinusOneNegates", 5, {PowerType::Div, -1}, -5},
                      RuleCase{"DivLowestByMinusOneStays", kMin, {PowerType::Div, -1}, kMin},
                      RuleCase{"SubSubtracts", 7, {PowerType::Sub, 3}, 4},
                      RuleCase{"SumStillSubtracts", 7, {PowerType::Sum, 3}, 4},
                      RuleCase{"MulStillSubtracts", 7, {PowerType::Mul, 3}, 4},
                      RuleCase{"SubOverflowWraps", kMin, {PowerType::Sub, 1}, kMax}),
    mmtest::ParamName());

struct TrapCase {
    const char* name;
    std::int32_t power;
    Power trap;
    bool dies;
    // When the trap kills, this is the power from before the trap, not the zero or negative
    // result.
    std::int32_t expected;
};

void PrintTo(const TrapCase& c, std::ostream* os) {
    *os << c.name;
}

class TrapRule : public ::testing::TestWithParam<TrapCase> {};

TEST_P(TrapRule, KillsOrTakesPower) {
    const TrapCase& c = GetParam();
    TrapOutcome outcome = ApplyTrap(c.power, c.trap);
    EXPECT_EQ(outcome.dies, c.dies);
    EXPECT_EQ(outcome.power, c.expected);
}

// Sub and Div kill when they leave zero or less: 10 - 10 and 2 / 3 both give 0. The check sees the
// wrapped value: 1 - kMin is 2147483649, which wraps to -2147483647 and kills. A negative Sub
// raises the power, 10 - (-5) = 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrapRule,
    ::testing::Values(TrapCase{"SubToZeroKillsAndKeepsPower", 10, {PowerType::Sub, 10}, true, 10},
                      TrapCase{"SubLeavingOneSurvives", 10, {PowerType::Sub, 9}, false, 1},
                      TrapCase{"SubBelowZeroKills", 10, {PowerType::Sub, 25}, true, 10},
                      TrapCase{"DivToZeroKills", 2, {PowerType::Div, 3}, true, 2},
                      TrapCase{"DivByZeroKills", 50, {PowerType::Div, 0}, true, 50},
                      TrapCase{"DivSurvives", 9, {PowerType::Div, 2}, false, 4},
                      TrapCase{"DivByMinusOneKills", 9, {PowerType::Div, -1}, true, 9},
                      TrapCase{"NegativeSubAdds", 10, {PowerType::Sub, -5}, false, 15},
                      TrapCase{"WrapToNegativeKills", 1, {PowerType::Sub, kMin}, true, 1},
                      // Other types do not kill by themselves, then the loss rule subtracts.
                      TrapCase{"SumSubtracts", 10, {PowerType::Sum, 4}, false, 6},
                      TrapCase{"MulSubtracts", 10, {PowerType::Mul, 2}, false, 8},
                      TrapCase{"SumOnZeroPowerKills", 0, {PowerType::Sum, 1}, true, 0}),
    mmtest::ParamName());

struct HealthCase {
    const char* name;
    std::int64_t health;
    std::int32_t blow;
    std::int64_t expected;
};

void PrintTo(const HealthCase& c, std::ostream* os) {
    *os << c.name;
}

TEST(BattleHealthRule, IsThreeTimesThePowerPastThe32BitRangeAndNeverNone) {
    EXPECT_EQ(BattleHealth(100), 300);
    // The product is 6442450941, so the multiplication has to be done in 64 bits. Zero and
    // negative powers are lifted to a health of 1.
    EXPECT_EQ(BattleHealth(kMax), 3 * std::int64_t{kMax});
    EXPECT_EQ(BattleHealth(0), 1);
    EXPECT_EQ(BattleHealth(kMin), 1);
}

class BlowRule : public ::testing::TestWithParam<HealthCase> {};

TEST_P(BlowRule, TakesThePowerAndAtLeastOne) {
    const HealthCase& c = GetParam();
    EXPECT_EQ(ApplyBlow(c.health, c.blow), c.expected);
}

// A blow takes its power or 1, whichever is larger, so a fight moves on even at power 0 or kMin.
// Health is not clamped at zero: 10 - kMax stays negative. With no name generator given here,
// GoogleTest numbers these cases and the row's name shows up only through PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlowRule,
    ::testing::Values(HealthCase{"TakesThePower", 300, 100, 200},
                      HealthCase{"HugeBlowOnHugeHealth", 3 * std::int64_t{kMax}, kMax,
                                 2 * std::int64_t{kMax}},
                      HealthCase{"PastZeroGoesNegative", 10, kMax, 10 - std::int64_t{kMax}},
                      HealthCase{"NoPowerStillTakesOne", 5, 0, 4},
                      HealthCase{"NegativePowerStillTakesOne", 5, kMin, 4}));

struct TextCase {
    std::int64_t value;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.value;
}

class ModifyBigValue : public ::testing::TestWithParam<TextCase> {};

TEST_P(ModifyBigValue, Shortens) {
    EXPECT_EQ(Utils::ModifyBigValue(GetParam().value), GetParam().text);
}

// One decimal is kept by cutting, not rounding, and a zero decimal is dropped: 1999 gives "1.9K"
// and 1099 gives "1K". Cutting also keeps 999999 from turning into "1000K". B is the largest unit,
// so 10^12 reads "1000B", and negative numbers are written out in full.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModifyBigValue,
    ::testing::Values(TextCase{0, "0"}, TextCase{999, "999"}, TextCase{1000, "1K"},
                      TextCase{1099, "1K"}, TextCase{1100, "1.1K"}, TextCase{1999, "1.9K"},
                      TextCase{999999, "999.9K"}, TextCase{1000000, "1M"}, TextCase{1099999, "1M"},
                      TextCase{12345678, "12.3M"}, TextCase{999999999, "999.9M"},
                      TextCase{1000000000, "1B"}, TextCase{kMax, "2.1B"},
                      TextCase{1000000000000, "1000B"},
                      TextCase{std::numeric_limits<std::int64_t>::max(), "9223372036.8B"},
                      TextCase{-5, "-5"}, TextCase{-5000, "-5000"},
                      TextCase{std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"}),
    mmtest::ParamName());

TEST(RoomLabels, SignFollowsType) {
    EXPECT_EQ(GainLabel({PowerType::Mul, 2}), "x2");
    EXPECT_EQ(GainLabel({PowerType::Sum, 1500}), "+1.5K");
    EXPECT_EQ(GainLabel({PowerType::Div, 3}), "x3");
    EXPECT_EQ(TrapLabel({PowerType::Div, 2}), "/2");
    EXPECT_EQ(TrapLabel({PowerType::Sub, 250}), "-250");
    EXPECT_EQ(TrapLabel({PowerType::Sum, 2000000}), "/2M");
}

TEST(PowerTypeNames, MatchValues) {
    const std::pair<const char*, PowerType> names[] = {{"Sum", PowerType::Sum},
                                                       {"Sub", PowerType::Sub},
                                                       {"Mul", PowerType::Mul},
                                                       {"Div", PowerType::Div}};
    // The index doubles as the expected enum value, so the array must stay in enum order, Sum = 0
    // to Div = 3.
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(static_cast<std::int32_t>(names[i].second), i);
        EXPECT_EQ(ToString(names[i].second), names[i].first);
        EXPECT_EQ(PowerTypeFromString(names[i].first), names[i].second);
    }
    EXPECT_EQ(PowerTypeFromString("sum"), std::nullopt);
    // A value outside the enum gives an empty name, while an unknown name gives no value at all;
    // lookup is case-sensitive.
    EXPECT_EQ(ToString(static_cast<PowerType>(9)), "");
}

// A power as content writes it, read into the entry that holds it: a fault names the entry's
// field and gives the fallback.
struct PowerJsonCase {
    const char* name;
    const char* entry;
    Power expected;
    // Empty: no fault.
    const char* fault;
};

void PrintTo(const PowerJsonCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerJson : public ::testing::TestWithParam<PowerJsonCase> {};

TEST_P(PowerJson, ReadsIntoTheEntryOrGivesTheFallback) {
    const PowerJsonCase& c = GetParam();
    const auto entry = nlohmann::json::parse(c.entry);
    engine::JsonReader fields(entry, "Slots/Item");
    // The result is dropped on purpose: this read only leaves a fault in the reader when "speed"
    // is present but not a number, before the power is read.
    fields.Float("speed", 1.0f);
    EXPECT_EQ(ReadPower(fields, "power", Power{PowerType::Mul, 2}), c.expected);
    EXPECT_EQ(fields.error(), c.fault);
}

// Must equal the fallback that the test body passes to ReadPower, because the rows compare against
// it.
constexpr Power kFallback{PowerType::Mul, 2};

// A missing power gives the fallback silently, while a malformed one gives it with a fault. In the
// last row the reader already holds the fault about "speed", yet the power is returned as read, so
// ReadPower cannot take an existing error as its own failure. 2147483648 is one past the 32-bit
// maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerJson,
    ::testing::Values(
        PowerJsonCase{
            "Read", R"({"power": {"type": "Div", "value": -7}})", {PowerType::Div, -7}, ""},
        PowerJsonCase{"MissingGivesTheFallback", R"({})", kFallback, ""},
        PowerJsonCase{"NotAnObject", R"({"power": 5})", kFallback,
                      R"(Slots/Item: "power" must be an object, found 5)"},
        PowerJsonCase{"UnknownType", R"({"power": {"type": "Pow", "value": 1}})", kFallback,
                      R"(Slots/Item: "power.type" must be Sum, Sub, Mul or Div, found "Pow")"},
        PowerJsonCase{"NoValue", R"({"power": {"type": "Sum"}})", kFallback,
                      R"(Slots/Item: "power.value" is missing)"},
        PowerJsonCase{"ValuePast32Bits", R"({"power": {"type": "Sum", "value": 2147483648}})",
                      kFallback,
                      R"(Slots/Item: "power.value" must be a whole number from -2147483648 to )"
                      R"(2147483647, found 2147483648)"},
        // A fault earlier in the entry is not the power's.
        PowerJsonCase{"AfterAnotherFault",
                      R"({"speed": "fast", "power": {"type": "Sub", "value": 3}})",
                      {PowerType::Sub, 3},
                      R"(Slots/Item: "speed" must be a number, found "fast")"}),
    mmtest::ParamName());

}  // namespace
}  // namespace mightmaze
