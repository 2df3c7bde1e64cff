// The game's one seedable random source. It has its own generator (PCG32) and its own mapping to
// ranges, so that a seed gives the same sequence on every machine and library.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;
    static constexpr uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

    explicit Random(uint64_t seed = kDefaultSeed) { Seed(seed); }

    // The same seed (and stream) gives the same sequence. Different streams give unrelated
    // sequences from the same seed.
    void Seed(uint64_t seed, uint64_t stream = kDefaultStream);
    // The last seed given: what decorations that must not draw from the sequence (particles)
    // mix into their own numbers, so that a seeded run looks the same every time.
    uint64_t seed() const { return m_Seed; }

    // A uniformly drawn integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // A uniformly drawn float in [min, maxInclusive] (both ends reachable).
    float Range(float min, float maxInclusive);
    // A uniformly drawn float in [0, 1].
    float value();
    // The next raw 32 bits.
    uint32_t NextUInt();

private:
    // Unbiased integer in [0, bound) (bound > 0).
    uint32_t Bounded(uint32_t bound);

    uint64_t m_Seed = kDefaultSeed;
    uint64_t m_State = 0;
    uint64_t m_Increment = 0;
};

}  // namespace engine
