/*
 * Samples a bone's keyframe list: finds the two keys around a time and blends x and y by the eased
 * fraction between them.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>

namespace engine::skel {

namespace {

float Ease(Curve curve, float t) {
    switch (curve) {
        case Curve::Stepped:
            return 0.0f;
        case Curve::Smooth:
            return t * t * (3.0f - 2.0f * t);
        case Curve::Linear:
            break;
    }
    return t;
}

}  // namespace

BoneKey SampleKeys(const std::vector<BoneKey>& keys, float time, BoneKey fallback) {
    if (keys.empty()) {
        return fallback;
    }
    if (time <= keys.front().time) {
        return keys.front();
    }
    if (time >= keys.back().time) {
        return keys.back();
    }
    // The first key after `time`; the one before it starts the span.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const BoneKey& key) { return t < key.time; });
    // The returns above leave a time strictly inside the list, so `next` is neither the first key
    // nor the end. With keys at 1 s (x 10, Smooth) and 3 s (x 30), time 1.5 gives the fraction
    // 0.25, eased to 0.15625, and x 13.125.
    const BoneKey& from = *(next - 1);
    const BoneKey& to = *next;
    const float span = to.time - from.time;
    const float t = span > 0.0f ? Ease(from.curve, (time - from.time) / span) : 1.0f;
    BoneKey sample = from;
    sample.time = time;
    sample.x = from.x + (to.x - from.x) * t;
    sample.y = from.y + (to.y - from.y) * t;
    return sample;
}

}  // namespace engine::skel
