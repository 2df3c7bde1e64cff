// A skeleton's animation: its length, the bone keyframes that pose the figure, and the named
// events that fights and footsteps react to, each at a set time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::skel {

class SkeletonData;

// How a key's value moves towards the next key's value.
enum class Curve : uint8_t { Linear, Stepped, Smooth };

struct EventKey {
    std::string name;
    float time = 0.0f;
};

// A value (an angle, an offset or a scale pair) at a time; `y` is unused for rotations.
struct BoneKey {
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    Curve curve = Curve::Linear;
};

// The keys of one bone, each list sorted by time. Rotations are degrees added to the setup
// rotation, translations are added to the setup position, scales multiply the setup scale.
struct BoneTimeline {
    int bone = 0;
    std::vector<BoneKey> rotate;
    std::vector<BoneKey> translate;
    std::vector<BoneKey> scale;
};

class Animation {
public:
    const std::string& name() const { return m_Name; }
    // Seconds; events and keys lie within 0..duration.
    float duration() const { return m_Duration; }
    // Sorted by time; events at the same time keep their order in the asset.
    const std::vector<EventKey>& events() const { return m_Events; }
    const std::vector<BoneTimeline>& timelines() const { return m_Timelines; }
    // The skeleton data this animation belongs to (its bone indices are that skeleton's).
    const SkeletonData* owner() const { return m_Owner; }

private:
    friend class SkeletonDataBuilder;

    std::string m_Name;
    float m_Duration = 0.0f;
    std::vector<EventKey> m_Events;
    std::vector<BoneTimeline> m_Timelines;
    const SkeletonData* m_Owner = nullptr;
};

// The value of a key list at `time`: held before the first and after the last key, otherwise
// moved from one key to the next by the earlier key's curve. An empty list gives `fallback`.
BoneKey SampleKeys(const std::vector<BoneKey>& keys, float time, BoneKey fallback);

}  // namespace engine::skel
