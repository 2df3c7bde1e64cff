/*
 * Reads a skeleton asset from JSON into lists of bones, parts, skins and animations, and finds
 * entries in them by name. LoadSkeletonData fetches the JSON and hands it to FromJson, whose
 * builder fills one SkeletonData section by section; names in later sections are resolved to
 * indices through the same Find methods that callers use afterwards. The first fault ends the
 * build and comes back as an error naming the asset and, where there is one, the place.
 * SkeletonDataCache keeps the assets that loaded, so a repeated path gets the one already built.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/JsonReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace engine::skel {

// Builds a SkeletonData from its JSON, stopping at the first fault. A fault is thrown as a
// message and turned into an error value by FromJson; nothing escapes it.
class SkeletonDataBuilder {
public:
    // Shorter animations would make a loop cycle many times in one frame.
    static constexpr float kMinDuration = 0.01f;

    using json = nlohmann::json;

    explicit SkeletonDataBuilder(std::string_view assetName)
        : m_Data(new SkeletonData()), m_AssetName(assetName) {
        m_Data->m_Name = std::string(assetName);
    }

    // The order is fixed by the lookups: parts and animation timelines name bones, and a skin's
    // attachments name parts and need their final count. Reading a section too early would make
    // valid names look unknown.
    std::shared_ptr<const SkeletonData> Build(const json& asset) {
        if (!asset.is_object()) {
            Fail("", "the asset is not a JSON object");
        }
        ReadBones(Required(asset, "bones", "", json::value_t::array));
        ReadParts(Required(asset, "parts", "", json::value_t::array));
        ReadSkins(Required(asset, "skins", "", json::value_t::array));
        ReadAnimations(Required(asset, "animations", "", json::value_t::array));
        return m_Data;
    }

    struct Fault {
        std::string message;
    };

private:
    // An empty place is for faults of the asset as a whole. Otherwise the text has three parts,
    // such as: hero: bone "arm": the name is used twice. As this never returns, ReadColor and
    // ReadCurve can end on it without a return value.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw Fault{where.empty() ? fmt::format("{}: {}", m_AssetName, what)
                                  : fmt::format("{}: {}: {}", m_AssetName, where, what)};
    }

    static bool KindMatches(const json& value, json::value_t kind) {
        switch (kind) {
            case json::value_t::array:
                return value.is_array();
            case json::value_t::object:
                return value.is_object();
            case json::value_t::string:
                return value.is_string();
            // number_float stands for a number of any kind here. The JSON library stores 5 as an
            // integer and 5.0 as a float, so comparing the types alone would refuse a whole number
            // such as a duration of 1.
            case json::value_t::number_float:
                return value.is_number();
            default:
                return value.type() == kind;
        }
    }

    static const char* KindName(json::value_t kind) {
        switch (kind) {
            case json::value_t::array:
                return "a list";
            case json::value_t::object:
                return "an object";
            case json::value_t::string:
                return "a text";
            case json::value_t::number_float:
                return "a number";
            default:
                return "of another kind";
        }
    }

    const json& Required(const json& object, const char* key, const std::string& where,
                         json::value_t kind) const {
        auto it = object.find(key);
        if (it == object.end()) {
            Fail(where, fmt::format("\"{}\" is missing", key));
        }
        if (!KindMatches(*it, kind)) {
            Fail(where, fmt::format("\"{}\" is not {}", key, KindName(kind)));
        }
        return *it;
    }

    // Null means the key is absent. A key that is present must have the right kind, so a parent
    // written as JSON null is a fault and not the same as leaving the parent out.
    const json* Optional(const json& object, const char* key, const std::string& where,
                         json::value_t kind) const {
        auto it = object.find(key);
        if (it == object.end()) {
            return nullptr;
        }
        if (!KindMatches(*it, kind)) {
            Fail(where, fmt::format("\"{}\" is not {}", key, KindName(kind)));
        }
        return &*it;
    }

    float Number(const json& object, const char* key, const std::string& where,
                 float fallback) const {
        const json* value = Optional(object, key, where, json::value_t::number_float);
        if (value == nullptr) {
            return fallback;
        }
        const auto number = value->get<double>();
        // Tested as a double, before narrowing: 1e39 is a finite double but too large for a float.
        // Exactly 1e6 and -1e6 still pass.
        if (!std::isfinite(number) || std::fabs(number) > 1e6) {
            Fail(where, fmt::format("\"{}\" is out of range", key));
        }
        return static_cast<float>(number);
    }

    Vec2 Pair(const json& object, const char* key, const std::string& where, Vec2 fallback) const {
        auto it = object.find(key);
        if (it == object.end()) {
            return fallback;
        }
        Vec2 pair;
        bool oldForm = false;
        std::string badAxis;
        if (!it->is_array() || !ReadVector(*it, pair, oldForm, badAxis)) {
            Fail(where, fmt::format("\"{}\" is not a pair of numbers [x, y]", key));
        }
        if (std::fabs(pair.x) > 1e6f || std::fabs(pair.y) > 1e6f) {
            Fail(where, fmt::format("\"{}\" is out of range", key));
        }
        return pair;
    }

    std::string Name(const json& object, const std::string& where) const {
        const json& name = Required(object, "name", where, json::value_t::string);
        auto text = name.get<std::string>();
        if (text.empty()) {
            Fail(where, "\"name\" is empty");
        }
        return text;
    }

    // "#rrggbb", "#rrggbbaa", or [r, g, b] / [r, g, b, a] with each from 0 to 1.
    Color ReadColor(const json& object, const std::string& where) const {
        auto it = object.find("color");
        if (it == object.end()) {
            return Color{};
        }
        const json& value = *it;
        if (value.is_string()) {
            const auto text = value.get<std::string>();
            // Seven characters are the # and three pairs of digits; nine add a pair for alpha. The
            // digits are tested before channel runs because std::stoi throws a standard exception
            // on a pair like "zz", and FromJson does not catch that kind.
            const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                                std::all_of(text.begin() + 1, text.end(),
                                            [](char c) { return std::isxdigit(c) != 0; });
            if (!shaped) {
                Fail(where, fmt::format("colour \"{}\" is not #rrggbb or #rrggbbaa", text));
            }
            auto channel = [&text](size_t at) {
                // Two hex digits give 0 to 255, scaled to 0 to 1: "#ff8000" becomes 1, 128 / 255
                // (about 0.5) and 0, with alpha 1 as there is no fourth pair.
                return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
            };
            return Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
        }
        if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
            float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            for (size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_number() || value[i].get<double>() < 0.0 ||
                    value[i].get<double>() > 1.0) {
                    Fail(where, "colour channels must be numbers from 0 to 1");
                }
                channels[i] = value[i].get<float>();
            }
            return Color{channels[0], channels[1], channels[2], channels[3]};
        }
        Fail(where, "\"color\" is neither \"#rrggbb\" nor [r, g, b, a]");
    }

    void ReadBones(const json& bones) {
        if (bones.empty()) {
            Fail("", "\"bones\" is empty: a skeleton needs a root bone");
        }
        for (size_t i = 0; i < bones.size(); ++i) {
            const json& entry = bones[i];
            std::string where = fmt::format("bones[{}]", i);
            if (!entry.is_object()) {
                Fail(where, "is not an object");
            }
            BoneData bone;
            bone.name = Name(entry, where);
            where = fmt::format("bone \"{}\"", bone.name);
            // FindBone sees just the bones already added, as this one is pushed at the end of the
            // pass. It therefore catches a second use of a name here, and below it refuses a
            // parent that comes later or is the bone itself. Skeleton::UpdateWorldTransform relies
            // on that order to have each parent posed before its children.
            if (m_Data->FindBone(bone.name) >= 0) {
                Fail(where, "the name is used twice");
            }
            if (const json* parent = Optional(entry, "parent", where, json::value_t::string)) {
                bone.parent = m_Data->FindBone(parent->get<std::string>());
                if (bone.parent < 0) {
                    Fail(where, fmt::format("parent \"{}\" is not a bone listed before it",
                                            parent->get<std::string>()));
                }
            } else if (i > 0) {
                // Without this a second root would slip in. Together with the parent lookup above,
                // it makes the bones one tree under bone 0.
                Fail(where, "only the first bone may have no parent");
            }
            bone.position = Pair(entry, "position", where, Vec2{});
            bone.rotation = Number(entry, "rotation", where, 0.0f);
            // Scale falls back to 1, since 0 would collapse the bone and everything below it to a
            // point.
            bone.scale = Pair(entry, "scale", where, Vec2{1.0f, 1.0f});
            m_Data->m_Bones.push_back(std::move(bone));
        }
    }

    // A part's place in this list is its index, which skins use to place their attachments. An
    // empty list is accepted here, unlike one of bones or skins.
    void ReadParts(const json& parts) {
        for (size_t i = 0; i < parts.size(); ++i) {
            const json& entry = parts[i];
            std::string where = fmt::format("parts[{}]", i);
            if (!entry.is_object()) {
                Fail(where, "is not an object");
            }
            PartData part;
            part.name = Name(entry, where);
            where = fmt::format("part \"{}\"", part.name);
            if (m_Data->FindPart(part.name) >= 0) {
                Fail(where, "the name is used twice");
            }
            const auto boneName = Required(entry, "bone", where, json::value_t::string);
            part.bone = m_Data->FindBone(boneName.get<std::string>());
            if (part.bone < 0) {
                Fail(where, fmt::format("bone \"{}\" is not a bone", boneName.get<std::string>()));
            }
            m_Data->m_Parts.push_back(std::move(part));
        }
    }

    Attachment ReadAttachment(const json& entry, const std::string& where) const {
        if (!entry.is_object()) {
            Fail(where, "is not an object");
        }
        Attachment attachment;
        // Optional is called for its kind check too: a shape that is not a text fails there, and a
        // missing one means a rectangle.
        const std::string shape = Optional(entry, "shape", where, json::value_t::string) != nullptr
                                      ? entry["shape"].get<std::string>()
                                      : "rect";
        if (shape == "rect") {
            attachment.shape = Shape::Rect;
        } else if (shape == "ellipse") {
            attachment.shape = Shape::Ellipse;
        } else if (shape == "triangle") {
            attachment.shape = Shape::Triangle;
        } else {
            Fail(where, fmt::format("shape \"{}\" is not rect, ellipse or triangle", shape));
        }
        if (const json* sprite = Optional(entry, "sprite", where, json::value_t::string)) {
            attachment.sprite = sprite->get<std::string>();
        }
        attachment.size = Pair(entry, "size", where, Vec2{1.0f, 1.0f});
        if (attachment.size.x < 0.0f || attachment.size.y < 0.0f) {
            Fail(where, "\"size\" is negative");
        }
        attachment.offset = Pair(entry, "offset", where, Vec2{});
        attachment.rotation = Number(entry, "rotation", where, 0.0f);
        attachment.color = ReadColor(entry, where);
        return attachment;
    }

    void ReadSkins(const json& skins) {
        if (skins.empty()) {
            Fail("", "\"skins\" is empty: a skeleton needs a skin to be drawn");
        }
        for (size_t i = 0; i < skins.size(); ++i) {
            const json& entry = skins[i];
            std::string where = fmt::format("skins[{}]", i);
            if (!entry.is_object()) {
                Fail(where, "is not an object");
            }
            Skin skin;
            skin.name = Name(entry, where);
            where = fmt::format("skin \"{}\"", skin.name);
            if (m_Data->FindSkin(skin.name) != nullptr) {
                Fail(where, "the name is used twice");
            }
            // One slot for each part, in part order, whether the skin names it or not. With parts
            // head, body and arm, a skin that lists only arm fills slot 2 and leaves slots 0 and 1
            // as resize made them.
            skin.attachments.resize(m_Data->m_Parts.size());
            const json& attachments = Required(entry, "attachments", where, json::value_t::object);
            for (const auto& [partName, value] : attachments.items()) {
                const int part = m_Data->FindPart(partName);
                if (part < 0) {
                    Fail(where, fmt::format("\"{}\" is not a part", partName));
                }
                skin.attachments[static_cast<size_t>(part)] =
                    ReadAttachment(value, fmt::format("{}: part \"{}\"", where, partName));
            }
            m_Data->m_Skins.push_back(std::move(skin));
        }
    }

    Curve ReadCurve(const json& key, const std::string& where) const {
        const json* curve = Optional(key, "curve", where, json::value_t::string);
        if (curve == nullptr || *curve == "linear") {
            return Curve::Linear;
        }
        if (*curve == "stepped") {
            return Curve::Stepped;
        }
        if (*curve == "smooth") {
            return Curve::Smooth;
        }
        Fail(where, fmt::format("curve \"{}\" is not linear, stepped or smooth",
                                curve->get<std::string>()));
    }

    // Required refuses a missing time, which Number alone would turn into 0. Both ends count as
    // inside, so an event may sit exactly at the duration; a one-shot fires such an event as it
    // reaches its end.
    float Time(const json& entry, const std::string& where, float duration) const {
        Required(entry, "time", where, json::value_t::number_float);
        const float time = Number(entry, "time", where, 0.0f);
        if (time < 0.0f || time > duration) {
            Fail(where,
                 fmt::format("time {} s lies outside the animation's 0..{} s", time, duration));
        }
        return time;
    }

    // `pair`: keys carry "x" and "y"; otherwise "angle".
    std::vector<BoneKey> ReadKeys(const json& keys, const std::string& where, float duration,
                                  bool pair, float defaultValue) const {
        std::vector<BoneKey> read;
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string at = fmt::format("{}[{}]", where, i);
            if (!keys[i].is_object()) {
                Fail(at, "is not an object");
            }
            BoneKey key;
            key.time = Time(keys[i], at, duration);
            // A pair key may leave out x or y and then gets the channel's neutral value: a key
            // with only x = 2 gives (2, 1) in a scale list and (2, 0) in a translate list. An
            // angle has no such fallback and must be given; it is stored in x.
            if (pair) {
                key.x = Number(keys[i], "x", at, defaultValue);
                key.y = Number(keys[i], "y", at, defaultValue);
            } else {
                Required(keys[i], "angle", at, json::value_t::number_float);
                key.x = Number(keys[i], "angle", at, 0.0f);
            }
            key.curve = ReadCurve(keys[i], at);
            // Keys are checked, not sorted, and equal times are refused as well: 0.5 after 0.5
            // fails. Neighbouring keys are thus always a positive time apart.
            if (!read.empty() && key.time <= read.back().time) {
                Fail(at, "keys are not in increasing time order");
            }
            read.push_back(key);
        }
        return read;
    }

    void ReadAnimations(const json& animations) {
        for (size_t i = 0; i < animations.size(); ++i) {
            const json& entry = animations[i];
            std::string where = fmt::format("animations[{}]", i);
            if (!entry.is_object()) {
                Fail(where, "is not an object");
            }
            Animation animation;
            // A plain pointer back to the asset that holds this animation. A shared one would make
            // the asset own itself, so it would not be freed.
            animation.m_Owner = m_Data.get();
            animation.m_Name = Name(entry, where);
            where = fmt::format("animation \"{}\"", animation.m_Name);
            if (m_Data->FindAnimation(animation.m_Name) != nullptr) {
                Fail(where, "the name is used twice");
            }
            Required(entry, "duration", where, json::value_t::number_float);
            animation.m_Duration = Number(entry, "duration", where, 0.0f);
            // With this minimum of 0.01 s, a frame of 0.1 s spans about ten cycles of a loop at
            // most. The duration is settled before the events and bones are read, since their
            // times are checked against it.
            if (animation.m_Duration < kMinDuration) {
                Fail(where, fmt::format("\"duration\" must be at least {} s", kMinDuration));
            }
            if (const json* events = Optional(entry, "events", where, json::value_t::array)) {
                for (size_t e = 0; e < events->size(); ++e) {
                    const std::string at = fmt::format("{}: events[{}]", where, e);
                    if (!(*events)[e].is_object()) {
                        Fail(at, "is not an object");
                    }
                    EventKey key;
                    key.name = Name((*events)[e], at);
                    key.time = Time((*events)[e], at, animation.m_Duration);
                    animation.m_Events.push_back(std::move(key));
                }
                // AnimationState steps through the events with a single index, so they must be in
                // time order, while the asset may list them in any. The sort is stable: step at
                // 0.5, swing at 0.2 and land at 0.5 become swing, step, land, with the equal times
                // keeping their listed order.
                std::stable_sort(
                    animation.m_Events.begin(), animation.m_Events.end(),
                    [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
            }
            if (const json* bones = Optional(entry, "bones", where, json::value_t::object)) {
                for (const auto& [boneName, keys] : bones->items()) {
                    const std::string at = fmt::format("{}: bone \"{}\"", where, boneName);
                    BoneTimeline timeline;
                    timeline.bone = m_Data->FindBone(boneName);
                    if (timeline.bone < 0) {
                        Fail(at, "is not a bone");
                    }
                    if (!keys.is_object()) {
                        Fail(at, "is not an object");
                    }
                    const float d = animation.m_Duration;
                    // Each channel may be missing and then leaves its key list empty; a bone entry
                    // with none of them is accepted too.
                    if (const json* k = Optional(keys, "rotate", at, json::value_t::array)) {
                        timeline.rotate = ReadKeys(*k, at + ": rotate", d, false, 0.0f);
                    }
                    if (const json* k = Optional(keys, "translate", at, json::value_t::array)) {
                        timeline.translate = ReadKeys(*k, at + ": translate", d, true, 0.0f);
                    }
                    if (const json* k = Optional(keys, "scale", at, json::value_t::array)) {
                        timeline.scale = ReadKeys(*k, at + ": scale", d, true, 1.0f);
                    }
                    animation.m_Timelines.push_back(std::move(timeline));
                }
            }
            m_Data->m_Animations.push_back(std::move(animation));
        }
    }

    // Writable only in here; Build hands it out as const. Until then the builder is its sole
    // owner, so a Fault thrown midway frees the half-read asset along with the builder.
    std::shared_ptr<SkeletonData> m_Data;
    std::string m_AssetName;
};

Result<std::shared_ptr<const SkeletonData>> SkeletonData::FromJson(const nlohmann::json& asset,
                                                                   std::string_view assetName) {
    try {
        return SkeletonDataBuilder(assetName).Build(asset);
    } catch (const SkeletonDataBuilder::Fault& fault) {
        return Error{fault.message};
    } catch (const nlohmann::json::exception& e) {
        // The library's own text does not know the asset, so its name goes in front here; a
        // Fault's message already has it.
        return Error{fmt::format("{}: {}", assetName, e.what())};
    }
}

// Compares exactly, case included, from the front of the list. An unknown name gives -1, which a
// caller must test before using the result as an index. During a build the answer covers only the
// bones read so far.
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

// The pointer leads into the asset's list, so it must not outlive the asset. While the list is
// still being built a push_back may move the skins, which is why the builder only tests the result
// for null and does not keep it.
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

// The path doubles as the asset name, so it stands at the head of the messages that FromJson gives
// back.
Result<std::shared_ptr<const SkeletonData>> LoadSkeletonData(const Resources& resources,
                                                             std::string_view assetPath) {
    auto asset = resources.LoadJson(assetPath);
    if (!asset) {
        return Error{asset.error()};
    }
    return SkeletonData::FromJson(*asset, assetPath);
}

Result<std::shared_ptr<const SkeletonData>> SkeletonDataCache::Load(std::string_view assetPath) {
    if (auto it = m_Loaded.find(assetPath); it != m_Loaded.end()) {
        return it->second;
    }
    auto loaded = LoadSkeletonData(m_Resources, assetPath);
    // Only a success is kept. A failed path goes back to LoadSkeletonData on the next call instead
    // of repeating a stored error.
    if (loaded) {
        m_Loaded.emplace(std::string(assetPath), *loaded);
    }
    return loaded;
}

}  // namespace engine::skel
