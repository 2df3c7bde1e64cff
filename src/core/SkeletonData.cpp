/*
 * Turns the skin catalogue's JSON into SkeletonData entries and looks animations up in them. Load
 * fetches the asset and hands it to FromJson, which gives each list item a reader, lets ReadEntry
 * and ReadAnimation take the fields, then asks that reader whether anything failed. Loading is
 * strict: the first bad or repeated entry ends it with an error, so a caller gets the whole
 * catalogue in file order or none of it.
 */
#include "core/SkeletonData.h"

#include "engine/JsonReader.h"
#include "engine/Log.h"

#include <algorithm>
#include <limits>

namespace mightmaze {

namespace {

// One {"state", "animationReference", "soundEffect"} of an entry's "animationDatas". Asset
// names, here and in the entry, may be left out (CheckNullRef reports them); when present they
// must be text.
AnimationData ReadAnimation(engine::JsonReader& entry, std::size_t index,
                            const nlohmann::json& value) {
    // Built on the entry's reader, the one whose ok() FromJson checks; the index makes a message
    // point at one animation, as in animationDatas[2].
    engine::JsonReader fields(entry, fmt::format("animationDatas[{}]", index), value);
    fields.OnlyFields({"state", "animationReference", "soundEffect"});
    AnimationData data;
    if (fields.Required("state") != nullptr) {
        data.state = fields.Choice("state", CharacterStateFromString, "a character state name")
                         .value_or(data.state);
    }
    data.animationReference = fields.Text("animationReference");
    data.soundEffect = fields.Text("soundEffect");
    return data;
}

SkeletonData ReadEntry(engine::JsonReader& fields) {
    fields.OnlyFields({"skin", "type", "price", "colorIcon", "grayIcon", "colorUnlock",
                       "grayUnlock", "hitEffectObj", "hitOffset", "skeletonData",
                       "animationDatas"});
    SkeletonData entry;
    if (fields.Required("skin") != nullptr) {
        entry.skin = fields.Name("skin");
    }
    if (fields.Required("type") != nullptr) {
        entry.type = fields
                         .Choice("type", SkinTypeFromString,
                                 "a skin type name (NoobElf, NoobViking, Female, Boss, Hero)")
                         .value_or(entry.type);
    }
    fields.Required("price");
    // Bounds of 0 and 2147483647 keep the price within int32, so the narrowing cast loses nothing.
    entry.price = static_cast<std::int32_t>(
        fields.Int("price", entry.price, 0, std::numeric_limits<std::int32_t>::max()));
    entry.colorIcon = fields.Text("colorIcon");
    entry.grayIcon = fields.Text("grayIcon");
    entry.colorUnlock = fields.Text("colorUnlock");
    entry.grayUnlock = fields.Text("grayUnlock");
    entry.hitEffectObj = fields.Text("hitEffectObj");
    entry.skeletonData = fields.Text("skeletonData");
    entry.hitOffset = fields.Vector("hitOffset", entry.hitOffset);
    // A null list leaves animationDatas empty and does not stop the reading here, whereas FromJson
    // gives up on a null catalogue list.
    if (const nlohmann::json* animations = fields.List("animationDatas", false)) {
        for (std::size_t i = 0; i < animations->size(); ++i) {
            entry.animationDatas.push_back(ReadAnimation(fields, i, (*animations)[i]));
        }
    }
    return entry;
}

// "entry 3 (\"skin_joker\")" when the entry has a readable name, else "entry 3".
std::string EntryName(const nlohmann::json& value, std::size_t index) {
    // Works on the raw JSON before any field is checked, so the value may be of any kind; the
    // is_string test matters because get_ref throws on another type.
    if (value.is_object()) {
        auto skin = value.find("skin");
        if (skin != value.end() && skin->is_string()) {
            return fmt::format("entry {} (\"{}\")", index, skin->get_ref<const std::string&>());
        }
    }
    return fmt::format("entry {}", index);
}

}  // namespace

// Searches in list order, so of two animations for one state the first is used. The pointer goes
// into animationDatas and holds only while the entry lives and that vector is unchanged.
const AnimationData* SkeletonData::GetAnimationData(CharacterState state) const {
    auto it = std::find_if(animationDatas.begin(), animationDatas.end(),
                           [&](const AnimationData& a) { return a.state == state; });
    if (it == animationDatas.end()) {
        spdlog::error("Skin \"{}\" ({}) has no animation for state {}", skin, ToString(type),
                      ToString(state));
        return nullptr;
    }
    return &*it;
}

engine::Result<SkeletonContainer> SkeletonContainer::Load(const engine::Resources& resources,
                                                          std::string_view assetPath) {
    auto asset = resources.LoadJson(assetPath);
    if (!asset) {
        return engine::Error{"skin catalogue: " + asset.error()};
    }
    return FromJson(*asset, assetPath);
}

engine::Result<SkeletonContainer> SkeletonContainer::FromJson(const nlohmann::json& asset,
                                                              std::string_view source) {
    engine::JsonReader catalogue(asset, fmt::format("skin catalogue \"{}\"", source));
    const nlohmann::json* list = catalogue.List("skeletonDatas", true);
    if (list == nullptr) {
        return engine::Error{catalogue.error()};
    }
    SkeletonContainer container;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& value = (*list)[i];
        // The index and, if readable, the skin name go into the reader's path, so an error deep
        // inside an entry still tells which one it is.
        engine::JsonReader fields(value, fmt::format("{}: {}", catalogue.where(), EntryName(value, i)));
        SkeletonData entry = ReadEntry(fields);
        // Only an entry read without fault is compared: a faulty one may hold defaults, such as
        // type NoobElf, and falsely seem to repeat another.
        if (fields.ok()) {
            auto same = std::find_if(container.skeletonDatas.begin(), container.skeletonDatas.end(),
                                     [&](const SkeletonData& e) {
                                         return e.skin == entry.skin && e.type == entry.type;
                                     });
            if (same != container.skeletonDatas.end()) {
                // The position in the container equals the index in the asset, because each
                // earlier item was either added or ended the load.
                fields.FailEntry(fmt::format("repeats skin \"{}\" of type {} (entry {})",
                                             entry.skin, ToString(entry.type),
                                             same - container.skeletonDatas.begin()));
            }
        }
        // One exit for field faults and for the repeat found just above.
        if (!fields.ok()) {
            return engine::Error{fields.error()};
        }
        container.skeletonDatas.push_back(std::move(entry));
    }
    return container;
}

void SkeletonContainer::CheckNullRef() const {
    for (const SkeletonData& entry : skeletonDatas) {
        if (entry.hitEffectObj.empty()) {
            spdlog::info("null hitEffect");
        }
        if (entry.skeletonData.empty()) {
            spdlog::info("null skeletonData");
        }
        if (entry.animationDatas.empty()) {
            spdlog::info("null animationDatas");
            continue;
        }
        for (const AnimationData& animation : entry.animationDatas) {
            if (animation.animationReference.empty()) {
                spdlog::info("null animationReference");
                // Without an animation its sound is not checked either, so one animation logs at
                // most one line.
                continue;
            }
            // Only these four states call for a sound; a silent animation for another state, None
            // for instance, logs nothing.
            bool needsSound = animation.state == CharacterState::Attack ||
                              animation.state == CharacterState::Hurt ||
                              animation.state == CharacterState::Die ||
                              animation.state == CharacterState::Victory;
            if (needsSound && animation.soundEffect.empty()) {
                spdlog::info("null soundEffect");
            }
        }
    }
    spdlog::info("OK");
}

}  // namespace mightmaze
