// Measures of a sound recording (interleaved 16-bit stereo), as the sound tests judge it: the
// peak, the samples at full scale (clipped), the longest stretch of digital silence and the
// loudness of a stretch.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace mmtest {

// Frames [from, to) of a recording, clamped to what it holds.
struct Stretch {
    size_t from = 0;
    size_t to = static_cast<size_t>(-1);
};

inline Stretch Clamped(const std::vector<int16_t>& samples, Stretch stretch) {
    const size_t frames = samples.size() / 2;
    stretch.to = std::min(stretch.to, frames);
    stretch.from = std::min(stretch.from, stretch.to);
    return stretch;
}

inline int PeakOf(const std::vector<int16_t>& samples, Stretch stretch = {}) {
    stretch = Clamped(samples, stretch);
    int peak = 0;
    for (size_t i = stretch.from * 2; i < stretch.to * 2; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

inline double Dbfs(int peak) {
    return 20.0 * std::log10(std::max(peak, 1) / 32768.0);
}

// Samples at (or beyond) full scale: where a sum was cut off.
inline size_t ClippedSamples(const std::vector<int16_t>& samples) {
    return static_cast<size_t>(std::count_if(samples.begin(), samples.end(), [](int16_t sample) {
        return sample >= 32767 || sample <= -32767;
    }));
}

// The longest run of frames in the stretch whose two samples are both 0, in seconds.
inline double LongestSilence(const std::vector<int16_t>& samples, int rate, Stretch stretch = {}) {
    stretch = Clamped(samples, stretch);
    size_t longest = 0;
    size_t run = 0;
    for (size_t frame = stretch.from; frame < stretch.to; ++frame) {
        run = samples[frame * 2] == 0 && samples[frame * 2 + 1] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest) / rate;
}

inline double RmsOf(const std::vector<int16_t>& samples, Stretch stretch = {}) {
    stretch = Clamped(samples, stretch);
    double sum = 0.0;
    for (size_t i = stretch.from * 2; i < stretch.to * 2; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    const size_t count = (stretch.to - stretch.from) * 2;
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

}  // namespace mmtest
