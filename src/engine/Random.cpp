/*
 * Produces a repeatable number sequence in which every draw goes through NextUInt and advances one
 * shared state, so the order and number of calls decide what later callers get.
 */
#include "engine/Random.h"

#include <algorithm>

namespace engine {

namespace {

// PCG32 (O'Neill): a 64-bit LCG state with a permuted 32-bit output.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;

}  // namespace

void Random::Seed(uint64_t seed, uint64_t stream) {
    m_Seed = seed;
    m_State = 0;
    // The increment must be odd for the generator to run through all 2^64 states.
    m_Increment = (stream << 1u) | 1u;
    NextUInt();
    m_State += seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    const uint64_t old = m_State;
    m_State = old * kMultiplier + m_Increment;
    const auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift below 32, where it would be undefined, when the rotation is 0.
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

uint32_t Random::Bounded(uint32_t bound) {
    // Lemire's multiply-and-reject: unbiased, and the same result on every platform.
    uint64_t product = uint64_t{NextUInt()} * bound;
    auto low = static_cast<uint32_t>(product);
    if (low < bound) {
        // This is 2^32 mod bound, 4 for a bound of 6; products with a lower part below it are
        // redrawn. It is always less than bound, so the division is skipped for larger lower
        // parts.
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = uint64_t{NextUInt()} * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32u);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    const auto span = static_cast<uint32_t>(int64_t{maxExclusive} - int64_t{min});
    return static_cast<int>(int64_t{min} + Bounded(span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8u) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float maxInclusive) {
    const float result = min + (maxInclusive - min) * value();
    // Rounding could step just past an end; ordering the bounds also allows min above
    // maxInclusive.
    return std::clamp(result, std::min(min, maxInclusive), std::max(min, maxInclusive));
}

}  // namespace engine
