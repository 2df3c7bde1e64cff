/*
 * Divides large counts down to K, M or B with integer arithmetic alone, so no floating-point
 * rounding can creep in.
 */
#include "core/Utils.h"

namespace mightmaze::Utils {

namespace {

std::string Shorten(std::int64_t value, std::int64_t unit, char suffix) {
    std::int64_t whole = value / unit;
    // For 999999 and unit 1000 the remainder 999 / 100 gives 9, so the text is 999.9K.
    std::int64_t tenth = (value % unit) / (unit / 10);
    std::string text = std::to_string(whole);
    if (tenth > 0) {
        text += '.';
        text += std::to_string(tenth);
    }
    text += suffix;
    return text;
}

}  // namespace

std::string ModifyBigValue(std::int64_t value) {
    // Largest unit first, since a billion also passes the smaller tests.
    if (value >= 1'000'000'000) {
        return Shorten(value, 1'000'000'000, 'B');
    }
    if (value >= 1'000'000) {
        return Shorten(value, 1'000'000, 'M');
    }
    if (value >= 1'000) {
        return Shorten(value, 1'000, 'K');
    }
    return std::to_string(value);
}

}  // namespace mightmaze::Utils
