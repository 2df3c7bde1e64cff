// A skeleton asset: bones, the parts drawn on them in draw order, the skins that give each part
// its shape and colour, and the animations. Loaded from content/Skeletons/<Name>.json and shared
// read-only by every figure that wears it.
#pragma once

#include "engine/Math.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Result.h"
#include "engine/skeleton/Animation.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::skel {

struct BoneData {
    std::string name;
    // Index of the parent bone, always lower than this bone's; -1 for the root.
    int parent = -1;
    // Setup pose, relative to the parent.
    Vec2 position;
    float rotation = 0.0f;  // degrees, counter-clockwise
    Vec2 scale{1.0f, 1.0f};
};

// A drawn part (a slot): the bone it hangs on. Its place in SkeletonData::parts() is its draw
// order, back to front.
struct PartData {
    std::string name;
    int bone = 0;
};

enum class Shape : uint8_t { Rect, Ellipse, Triangle };

// What a skin draws for a part: a coloured shape (or a named sprite tinted by the colour),
// centred at `offset` from its bone. A triangle points up its local y axis.
struct Attachment {
    Shape shape = Shape::Rect;
    std::string sprite;
    Vec2 size{1.0f, 1.0f};
    Vec2 offset;
    float rotation = 0.0f;  // degrees
    Color color;
};

struct Skin {
    std::string name;
    // One per part, by part index; empty where this skin draws nothing for the part.
    std::vector<std::optional<Attachment>> attachments;
};

// Shared through std::shared_ptr only (FromJson makes it), so that references to its
// animations can tell when it is gone.
//
// The file: {"bones": [{"name", "parent", "position": [x, y], "rotation", "scale": [x, y]}],
// "parts": [{"name", "bone"}] back to front, "skins": [{"name", "attachments": {part: {"shape":
// "rect"|"ellipse"|"triangle", "sprite", "size", "offset", "rotation", "color"}}}],
// "animations": [{"name", "duration", "events": [{"name", "time"}], "bones": {bone: {"rotate":
// [{"time", "angle", "curve"}], "translate" / "scale": [{"time", "x", "y", "curve"}]}}}]}.
// Parents are listed before their children; only the first bone has none.
class SkeletonData : public std::enable_shared_from_this<SkeletonData> {
public:
    // The asset from its parsed JSON; `assetName` names it in messages. An error names the
    // asset and the field at fault ("Skeletons/Boss: \"parts[3].bone\" must be the name of a
    // bone, found \"hand\""); a field of no known name is only named in a warning.
    static Result<std::shared_ptr<const SkeletonData>> FromJson(const nlohmann::json& asset,
                                                                std::string_view assetName);

    const std::string& name() const { return m_Name; }
    const std::vector<BoneData>& bones() const { return m_Bones; }
    const std::vector<PartData>& parts() const { return m_Parts; }
    const std::vector<Skin>& skins() const { return m_Skins; }
    const std::vector<Animation>& animations() const { return m_Animations; }

    // -1 / null when there is none of that name.
    int FindBone(std::string_view name) const;
    int FindPart(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;

private:
    friend class SkeletonDataBuilder;
    SkeletonData() = default;

    std::string m_Name;
    std::vector<BoneData> m_Bones;
    std::vector<PartData> m_Parts;
    std::vector<Skin> m_Skins;
    std::vector<Animation> m_Animations;
};

// Reads content/<assetPath>.json ("Skeletons/NoobElf"); uncached.
Result<std::shared_ptr<const SkeletonData>> LoadSkeletonData(const Resources& resources,
                                                             std::string_view assetPath);

// Loads each skeleton asset once and hands out the shared copy afterwards. A failed load is not
// kept, so the next request reads the file again.
class SkeletonDataCache {
public:
    explicit SkeletonDataCache(Resources resources) : m_Resources(std::move(resources)) {}

    Result<std::shared_ptr<const SkeletonData>> Load(std::string_view assetPath);
    size_t size() const { return m_Loaded.size(); }
    void Clear() { m_Loaded.clear(); }

private:
    Resources m_Resources;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> m_Loaded;
};

}  // namespace engine::skel
