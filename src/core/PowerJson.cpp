/*
 * Turns the JSON form of a power into a checked Power, stopping at the first fault: shape, then
 * type, then value. Errors are returned, not thrown, since each get runs only after its type test.
 */
#include "core/PowerJson.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>

namespace mightmaze {

engine::Result<Power> PowerFromJson(const nlohmann::json& value) {
    if (!value.is_object()) {
        return engine::Error{"\"power\" must be {\"type\": ..., \"value\": ...}"};
    }
    auto type = value.find("type");
    if (type == value.end() || !type->is_string()) {
        return engine::Error{"\"power\".\"type\" must be Sum, Sub, Mul or Div"};
    }
    auto powerType = PowerTypeFromString(type->get<std::string>());
    if (!powerType) {
        return engine::Error{fmt::format("unknown power type \"{}\" (Sum, Sub, Mul or Div)",
                                         type->get<std::string>())};
    }
    auto number = value.find("value");
    // Values above the int32 maximum are refused while still unsigned, because
    // 18446744073709551615 read as int64 becomes -1 and would pass the range tests below.
    if (number == value.end() || !number->is_number_integer() ||
        (number->is_number_unsigned() &&
         number->get<std::uint64_t>() >
             static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) ||
        number->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        number->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
        return engine::Error{"\"power\".\"value\" must be a whole 32-bit number"};
    }
    return Power{*powerType, number->get<std::int32_t>()};
}

}  // namespace mightmaze
