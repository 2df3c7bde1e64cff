// The compile-time check of the enumerations' name tables: it must accept the shipped tables
// and refuse a table that has fallen out of step with its enumeration.
#include "core/CharacterState.h"
#include "core/EnumNames.h"
#include "core/Power.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace mightmaze {
namespace {

using Names4 = std::array<std::string_view, 4>;

static_assert(NamesMatchEnum<PowerType>(Names4{"Sum", "Sub", "Mul", "Div"}));
// Out of order, misspelt, one short, one too many.
static_assert(!NamesMatchEnum<PowerType>(Names4{"Sum", "Mul", "Sub", "Div"}));
static_assert(!NamesMatchEnum<PowerType>(Names4{"Sum", "Sub", "Mul", "Divide"}));
static_assert(!NamesMatchEnum<PowerType>(std::array<std::string_view, 3>{"Sum", "Sub", "Mul"}));
static_assert(!NamesMatchEnum<PowerType>(std::array<std::string_view, 5>{"Sum", "Sub", "Mul", "Div",
                                                                         "Mod"}));
// A name of another enumeration's enumerator does not pass for this one's.
static_assert(!NamesMatchEnum<CharacterState>(std::array<std::string_view, 8>{
    "None", "Idle", "Move", "Attack", "Hurt", "Die", "Victory", "Sum"}));

TEST(EnumNamesTest, TheTablesNameEveryEnumeratorBothWays) {
    for (PowerType type : {PowerType::Sum, PowerType::Sub, PowerType::Mul, PowerType::Div}) {
        EXPECT_EQ(PowerTypeFromString(ToString(type)), type) << ToString(type);
    }
    EXPECT_EQ(ToString(CharacterState::Provoke), "Provoke");
    EXPECT_EQ(CharacterStateFromString("Provoke"), CharacterState::Provoke);
}

}  // namespace
}  // namespace mightmaze
