// Number text shared by every power label and coin counter.
#pragma once

#include <cstdint>
#include <string>

namespace mightmaze::Utils {

// A number shortened with K, M or B and at most one decimal digit, cut off rather than rounded:
// 1100 -> "1.1K", 12345678 -> "12.3M". Values below 1000, negatives included, print as they are.
std::string ModifyBigValue(std::int64_t value);

}  // namespace mightmaze::Utils
