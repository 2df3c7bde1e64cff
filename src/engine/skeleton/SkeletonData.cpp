/*
 * Turns parsed JSON into a read-only SkeletonData, looks up its items by name, and keeps loaded
 * assets for reuse. A cache miss loads the JSON and FromJson hands it to a one-use builder. The
 * builder reads bones, then parts, skins and animations, because later sections turn names into
 * indices of earlier ones. It calls the asset's own Find methods on half-filled lists, so a lookup
 * sees just what has been read so far. Faults gather in the root reader, and Build decides at the
 * end whether the asset is handed out or refused.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/JsonReader.h"
#include "engine/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::skel {

// Builds a SkeletonData from its JSON through the shared reader: each bone, part, skin,
// attachment, animation, event and key is read by a reader nested in its parent's, so a fault
// names its field ("bones[2].parent", "animations[0].bones.arm.rotate[1].time"). Reading goes on
// past a fault with fallbacks; the first fault refuses the asset. A field the reader does not
// know is named in a warning and left out, as it always was.
class SkeletonDataBuilder {
public:
    using json = nlohmann::json;

    // Shorter animations would make a loop cycle many times in one frame.
    static constexpr float kMinDuration = 0.01f;
    // Far beyond any figure's measure; larger values only come from a broken file.
    static constexpr float kMaxMagnitude = 1e6f;

    // The asset is made with plain new because its constructor is private: this class is a friend,
    // but std::make_shared is not.
    SkeletonDataBuilder(const json& asset, std::string_view assetName)
        : m_Fields(asset, std::string(assetName)), m_Data(new SkeletonData()) {
        m_Data->m_Name = std::string(assetName);
    }

    // Runs once per builder, since the result is moved out of m_Data at the end. The order of the
    // reads matters: parts look up bones, skins look up parts and are sized by their count, and
    // animations look up bones.
    Result<std::shared_ptr<const SkeletonData>> Build() {
        ReadBones(m_Fields.List("bones", true));
        ReadParts(m_Fields.List("parts", true));
        ReadSkins(m_Fields.List("skins", true));
        ReadAnimations(m_Fields.List("animations", true));
        m_Fields.OnlyFields({"bones", "parts", "skins", "animations"});

        std::vector<JsonFault> faults = m_Fields.TakeFaults();
        // Unknown fields alone do not refuse an asset. The first fault of another kind does, and
        // then its message is the only one given: later faults and the unknown-field warnings are
        // dropped.
        const auto refusing = std::find_if(faults.begin(), faults.end(), [](const JsonFault& f) {
            return f.expected != kUnknownField;
        });
        if (refusing != faults.end()) {
            return Error{refusing->message};
        }
        for (const JsonFault& fault : faults) {
            spdlog::warn("{}; it is not read", fault.message);
        }
        return std::shared_ptr<const SkeletonData>(std::move(m_Data));
    }

private:
    static std::optional<Shape> ShapeNamed(std::string_view name) {
        static constexpr std::array<std::pair<std::string_view, Shape>, 3> kShapes{
            {{"rect", Shape::Rect}, {"ellipse", Shape::Ellipse}, {"triangle", Shape::Triangle}}};
        for (const auto& [shapeName, shape] : kShapes) {
            if (shapeName == name) {
                return shape;
            }
        }
        return std::nullopt;
    }

    static std::optional<Curve> CurveNamed(std::string_view name) {
        static constexpr std::array<std::pair<std::string_view, Curve>, 3> kCurves{
            {{"linear", Curve::Linear}, {"stepped", Curve::Stepped}, {"smooth", Curve::Smooth}}};
        for (const auto& [curveName, curve] : kCurves) {
            if (curveName == name) {
                return curve;
            }
        }
        return std::nullopt;
    }

    // The fields of an object, or none for another value (whose nested reader has named the
    // fault already).
    static auto ObjectItems(const json& value) {
        // Static because items() only refers to the object it walks; a local one would be gone
        // before the caller's loop started.
        static const json kNoFields = json::object();
        return value.is_object() ? value.items() : kNoFields.items();
    }

    // A required name, "is missing" when left out.
    static std::string RequiredName(JsonReader& fields, std::string_view key) {
        // Callers take an empty result to mean there is no name to work with, and skip their
        // duplicate and lookup checks so that one bad name does not raise a second fault.
        return fields.Required(key) != nullptr ? fields.Name(key) : std::string{};
    }

    // A finite number no larger than kMaxMagnitude either way.
    static float Number(JsonReader& fields, std::string_view key, float fallback) {
        const float value = fields.Float(key, fallback);
        // Only a value read from the file can be this large, as the fallbacks passed in are small,
        // so the field exists and Find can be dereferenced.
        if (std::fabs(value) > kMaxMagnitude) {
            fields.Mismatch(key, *fields.Find(key),
                            fmt::format("a number from {:.0f} to {:.0f}", -kMaxMagnitude, kMaxMagnitude));
            return fallback;
        }
        return value;
    }

    // [x, y], each no larger than kMaxMagnitude either way.
    static Vec2 Pair(JsonReader& fields, std::string_view key, Vec2 fallback) {
        const Vec2 value = fields.Vector(key, fallback);
        // One component out of range discards both, so the result is either the pair as read or
        // the whole fallback.
        if (std::fabs(value.x) > kMaxMagnitude || std::fabs(value.y) > kMaxMagnitude) {
            fields.Mismatch(key, *fields.Find(key),
                            fmt::format("a pair of numbers [x, y], each from {:.0f} to {:.0f}",
                                        -kMaxMagnitude, kMaxMagnitude));
            return fallback;
        }
        return value;
    }

    // "#rrggbb", "#rrggbbaa", or [r, g, b] / [r, g, b, a] with each from 0 to 1; white when
    // left out.
    static Color ReadColour(JsonReader& fields) {
        const json* value = fields.Find("color");
        if (value == nullptr) {
            return Color{};
        }
        if (value->is_string()) {
            const auto& text = value->get_ref<const std::string&>();
            // The length is tested before text[0], and every digit is checked here so that
            // std::stoi below cannot throw. The cast to unsigned char is needed because
            // std::isxdigit is undefined for negative values.
            const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                                std::all_of(text.begin() + 1, text.end(), [](char c) {
                                    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                                });
            if (shaped) {
                // Reads two hex digits starting at `at`. "#ff8000" gives 255/255 = 1, 128/255 =
                // about 0.502 and 0, with alpha 1 because there are only 7 characters.
                auto channel = [&text](std::size_t at) {
                    return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
                };
                return Color{channel(1), channel(3), channel(5),
                             text.size() == 9 ? channel(7) : 1.0f};
            }
        } else if (value->is_array() && (value->size() == 3 || value->size() == 4)) {
            // Starting from ones leaves alpha at 1 when the array has just three numbers.
            std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
            bool valid = true;
            for (std::size_t i = 0; valid && i < value->size(); ++i) {
                const json& channel = (*value)[i];
                // is_number comes first because get<double> throws on a value that is not a
                // number. The loop stops at the first bad channel.
                valid = channel.is_number() && channel.get<double>() >= 0.0 &&
                        channel.get<double>() <= 1.0;
                channels[i] = valid ? channel.get<float>() : 0.0f;
            }
            if (valid) {
                return Color{channels[0], channels[1], channels[2], channels[3]};
            }
        }
        // Every malformed colour ends up here: a string of the wrong form, an array of the wrong
        // length or range, or another type of value.
        fields.Mismatch("color", *value,
                        "a colour \"#rrggbb\", \"#rrggbbaa\", [r, g, b] or [r, g, b, a] with "
                        "each from 0 to 1");
        return Color{};
    }

    // A required time within 0..duration.
    static float Time(JsonReader& fields, float duration) {
        // Required notes a missing time, and Number then yields 0. As 0 is always within the
        // range, the check below fails only for a time that is present. Both ends are allowed, so
        // a key may sit exactly at the duration.
        fields.Required("time");
        const float time = Number(fields, "time", 0.0f);
        if (time < 0.0f || time > duration) {
            fields.Mismatch("time", *fields.Find("time"),
                            fmt::format("a time within the animation's 0..{} s", duration));
            return 0.0f;
        }
        return time;
    }

    void ReadBones(const json* bones) {
        if (bones == nullptr) {
            return;
        }
        if (bones->empty()) {
            m_Fields.Fail("bones", "is empty: a skeleton needs a root bone");
        }
        for (std::size_t i = 0; i < bones->size(); ++i) {
            JsonReader fields(m_Fields, fmt::format("bones[{}]", i), (*bones)[i]);
            BoneData bone;
            bone.name = RequiredName(fields, "name");
            // The bone is not in the list yet, so a match is always an earlier bone.
            if (!bone.name.empty() && m_Data->FindBone(bone.name) >= 0) {
                fields.Mismatch("name", *fields.Find("name"), "a name no other bone has");
            }
            if (fields.Find("parent") != nullptr) {
                const std::string parent = fields.Name("parent");
                // Only bones already added can be found, so a parent's index is always lower than
                // its child's and no cycle can form. With "root" then "arm", the arm gets parent
                // 0; a bone naming itself or a later one gets -1 and a fault.
                bone.parent = m_Data->FindBone(parent);
                if (!parent.empty() && bone.parent < 0) {
                    fields.Mismatch("parent", *fields.Find("parent"), "a bone listed before it");
                }
            } else if (i > 0 && (*bones)[i].is_object()) {
                fields.Fail("parent", "is missing: only the first bone may have no parent");
            }
            bone.position = Pair(fields, "position", Vec2{});
            bone.rotation = Number(fields, "rotation", 0.0f);
            bone.scale = Pair(fields, "scale", Vec2{1.0f, 1.0f});
            fields.OnlyFields({"name", "parent", "position", "rotation", "scale"});
            // Added even when faulty, so that later bones, parts and timelines naming this bone do
            // not raise faults of their own.
            m_Data->m_Bones.push_back(std::move(bone));
        }
    }

    void ReadParts(const json* parts) {
        if (parts == nullptr) {
            return;
        }
        for (std::size_t i = 0; i < parts->size(); ++i) {
            JsonReader fields(m_Fields, fmt::format("parts[{}]", i), (*parts)[i]);
            PartData part;
            part.name = RequiredName(fields, "name");
            if (!part.name.empty() && m_Data->FindPart(part.name) >= 0) {
                fields.Mismatch("name", *fields.Find("name"), "a name no other part has");
            }
            const std::string bone = RequiredName(fields, "bone");
            part.bone = m_Data->FindBone(bone);
            // An unknown bone refuses the asset; index 0 merely stands in while the remaining
            // fields are read.
            if (part.bone < 0) {
                if (!bone.empty()) {
                    fields.Mismatch("bone", *fields.Find("bone"), "the name of a bone");
                }
                part.bone = 0;
            }
            fields.OnlyFields({"name", "bone"});
            m_Data->m_Parts.push_back(std::move(part));
        }
    }

    static Attachment ReadAttachment(JsonReader& fields) {
        Attachment attachment;
        // A shape left out keeps the default rectangle without a fault. A wrong one is reported by
        // Choice, and the default is kept there as well.
        if (fields.Find("shape") != nullptr) {
            attachment.shape = fields.Choice("shape", ShapeNamed, "rect, ellipse or triangle")
                                   .value_or(attachment.shape);
        }
        attachment.sprite = fields.Text("sprite");
        attachment.size = Pair(fields, "size", attachment.size);
        // Zero is accepted for either side. The default size is positive, so a negative one must
        // come from the file and Find is not null.
        if (attachment.size.x < 0.0f || attachment.size.y < 0.0f) {
            fields.Mismatch("size", *fields.Find("size"), "a pair of sizes [x, y], neither below 0");
            attachment.size = Vec2{1.0f, 1.0f};
        }
        attachment.offset = Pair(fields, "offset", attachment.offset);
        attachment.rotation = Number(fields, "rotation", attachment.rotation);
        attachment.color = ReadColour(fields);
        fields.OnlyFields({"shape", "sprite", "size", "offset", "rotation", "color"});
        return attachment;
    }

    void ReadSkins(const json* skins) {
        if (skins == nullptr) {
            return;
        }
        if (skins->empty()) {
            m_Fields.Fail("skins", "is empty: a skeleton needs a skin to be drawn");
        }
        for (std::size_t i = 0; i < skins->size(); ++i) {
            JsonReader fields(m_Fields, fmt::format("skins[{}]", i), (*skins)[i]);
            Skin skin;
            skin.name = RequiredName(fields, "name");
            if (!skin.name.empty() && m_Data->FindSkin(skin.name) != nullptr) {
                fields.Mismatch("name", *fields.Find("name"), "a name no other skin has");
            }
            // Gives every part an empty slot, indexed as in m_Parts, so a part that the skin does
            // not mention stays undrawn. With 5 parts and attachments for parts 1 and 3, slots 0,
            // 2 and 4 remain empty. This relies on all parts having been read.
            skin.attachments.resize(m_Data->m_Parts.size());
            if (const json* attachments = fields.Required("attachments")) {
                JsonReader byPart(fields, "attachments", *attachments);
                for (const auto& [partName, value] : ObjectItems(*attachments)) {
                    const int part = m_Data->FindPart(partName);
                    if (part < 0) {
                        // A misspelt part name refuses the whole asset, unlike an unknown field,
                        // which only gets a warning.
                        byPart.Fail(partName, "is not a part");
                        continue;
                    }
                    JsonReader attachment(byPart, partName, value);
                    skin.attachments[static_cast<std::size_t>(part)] = ReadAttachment(attachment);
                }
            }
            fields.OnlyFields({"name", "attachments"});
            m_Data->m_Skins.push_back(std::move(skin));
        }
    }

    // The keys of one list ("rotate" or "translate" / "scale"). `pair`: keys carry "x" and "y"
    // (`defaultValue` where one is left out); otherwise "angle".
    static std::vector<BoneKey> ReadKeys(JsonReader& timeline, std::string_view list,
                                         float duration, bool pair, float defaultValue) {
        std::vector<BoneKey> read;
        // A list left out is no fault and gives no keys.
        const json* keys = timeline.List(list, false);
        if (keys == nullptr) {
            return read;
        }
        for (std::size_t i = 0; i < keys->size(); ++i) {
            JsonReader fields(timeline, fmt::format("{}[{}]", list, i), (*keys)[i]);
            BoneKey key;
            key.time = Time(fields, duration);
            if (pair) {
                // Either coordinate may be left out: a translate key with only x moves by 0 in y,
                // and a scale key with only x keeps 1 in y. An angle has no such default and must
                // be given.
                key.x = Number(fields, "x", defaultValue);
                key.y = Number(fields, "y", defaultValue);
                fields.OnlyFields({"time", "x", "y", "curve"});
            } else {
                fields.Required("angle");
                key.x = Number(fields, "angle", 0.0f);
                fields.OnlyFields({"time", "angle", "curve"});
            }
            if (fields.Find("curve") != nullptr) {
                key.curve = fields.Choice("curve", CurveNamed, "linear, stepped or smooth")
                                .value_or(key.curve);
            }
            // Times must strictly rise: after keys at 0 and 0.5, another at 0.5 is refused. A
            // missing time has been reported already, and its fallback of 0 would trip this check
            // again, hence the test that the field exists.
            if (!read.empty() && key.time <= read.back().time && fields.Find("time") != nullptr) {
                fields.Mismatch("time", *fields.Find("time"),
                                fmt::format("later than the key before it ({} s)",
                                            read.back().time));
            }
            read.push_back(key);
        }
        return read;
    }

    void ReadTimelines(JsonReader& animationFields, Animation& animation) {
        const json* bones = animationFields.Find("bones");
        if (bones == nullptr) {
            return;
        }
        JsonReader byBone(animationFields, "bones", *bones);
        // nlohmann::json keeps object keys sorted, so the timelines follow the bones' names and
        // not their indices. Use timeline.bone to find the bone, never the place in the list.
        for (const auto& [boneName, keys] : ObjectItems(*bones)) {
            BoneTimeline timeline;
            timeline.bone = m_Data->FindBone(boneName);
            if (timeline.bone < 0) {
                byBone.Fail(boneName, "is not a bone");
                continue;
            }
            JsonReader fields(byBone, boneName, keys);
            const float d = animation.m_Duration;
            // The last argument is the value that changes nothing: 0 for a move, 1 for a scale.
            // Rotation keys do not use it.
            timeline.rotate = ReadKeys(fields, "rotate", d, false, 0.0f);
            timeline.translate = ReadKeys(fields, "translate", d, true, 0.0f);
            timeline.scale = ReadKeys(fields, "scale", d, true, 1.0f);
            fields.OnlyFields({"rotate", "translate", "scale"});
            animation.m_Timelines.push_back(std::move(timeline));
        }
    }

    void ReadAnimations(const json* animations) {
        if (animations == nullptr) {
            return;
        }
        for (std::size_t i = 0; i < animations->size(); ++i) {
            JsonReader fields(m_Fields, fmt::format("animations[{}]", i), (*animations)[i]);
            Animation animation;
            // A plain pointer that owns nothing, as the asset holds the animation and a shared one
            // would keep both alive forever. It stays valid when Build moves m_Data out, because
            // the asset itself does not move.
            animation.m_Owner = m_Data.get();
            animation.m_Name = RequiredName(fields, "name");
            if (!animation.m_Name.empty() && m_Data->FindAnimation(animation.m_Name) != nullptr) {
                fields.Mismatch("name", *fields.Find("name"), "a name no other animation has");
            }
            fields.Required("duration");
            // The duration is settled before events and timelines are read, since their times are
            // checked against it. A missing one falls back to the minimum, which passes the next
            // check and so raises no second fault.
            animation.m_Duration = Number(fields, "duration", kMinDuration);
            if (animation.m_Duration < kMinDuration) {
                fields.Mismatch("duration", *fields.Find("duration"),
                                fmt::format("at least {} s", kMinDuration));
                animation.m_Duration = kMinDuration;
            }
            if (const json* events = fields.List("events", false)) {
                for (std::size_t e = 0; e < events->size(); ++e) {
                    JsonReader eventFields(fields, fmt::format("events[{}]", e), (*events)[e]);
                    EventKey key;
                    key.name = RequiredName(eventFields, "name");
                    key.time = Time(eventFields, animation.m_Duration);
                    eventFields.OnlyFields({"name", "time"});
                    animation.m_Events.push_back(std::move(key));
                }
                // Events may be listed in any order, unlike bone keys. The stable sort keeps file
                // order for equal times: a at 0.5, b at 0.2 and c at 0.5 become b, a, c.
                std::stable_sort(
                    animation.m_Events.begin(), animation.m_Events.end(),
                    [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
            }
            ReadTimelines(fields, animation);
            fields.OnlyFields({"name", "duration", "events", "bones"});
            m_Data->m_Animations.push_back(std::move(animation));
        }
    }

    JsonReader m_Fields;
    std::shared_ptr<SkeletonData> m_Data;
};

Result<std::shared_ptr<const SkeletonData>> SkeletonData::FromJson(const nlohmann::json& asset,
                                                                   std::string_view assetName) {
    return SkeletonDataBuilder(asset, assetName).Build();
}

// A linear search returning the first match. Names are unique in a finished asset, so there is at
// most one.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < m_Bones.size(); ++i) {
        if (m_Bones[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SkeletonData::FindPart(std::string_view name) const {
    for (size_t i = 0; i < m_Parts.size(); ++i) {
        if (m_Parts[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into the asset's own list, so it is valid only while the asset lives. During
// building, adding another skin may move the list, so the builder only compares the result with
// null.
const Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const Skin& skin : m_Skins) {
        if (skin.name == name) {
            return &skin;
        }
    }
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& animation : m_Animations) {
        if (animation.name() == name) {
            return &animation;
        }
    }
    return nullptr;
}

Result<std::shared_ptr<const SkeletonData>> LoadSkeletonData(const Resources& resources,
                                                             std::string_view assetPath) {
    // A load error is passed on as it is; on success the path also serves as the asset's name in
    // messages.
    auto asset = resources.LoadJson(assetPath);
    if (!asset) {
        return Error{asset.error()};
    }
    return SkeletonData::FromJson(*asset, assetPath);
}

Result<std::shared_ptr<const SkeletonData>> SkeletonDataCache::Load(std::string_view assetPath) {
    // The map's std::less<> lets it search by string_view without building a string.
    if (auto it = m_Loaded.find(assetPath); it != m_Loaded.end()) {
        return it->second;
    }
    auto loaded = LoadSkeletonData(m_Resources, assetPath);
    // The cache shares ownership, so an asset stays loaded until Clear even when no figure uses
    // it, and figures still holding it after Clear keep it alive.
    if (loaded) {
        m_Loaded.emplace(std::string(assetPath), *loaded);
    }
    return loaded;
}

}  // namespace engine::skel
