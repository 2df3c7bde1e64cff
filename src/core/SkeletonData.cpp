/*
 * Loads the skin catalogue from JSON and answers lookups in it. Load fetches the asset and passes
 * it to FromJson, which reads the list entry by entry through ReadEntry and ReadAnimation. Those
 * helpers throw CatalogueError at the first bad field, and FromJson catches it and returns an
 * error prefixed with the entry's position, so one bad entry refuses the whole catalogue. Absent
 * asset names are accepted as empty strings and left for CheckNullRef to log.
 */
#include "core/SkeletonData.h"

#include "engine/JsonReader.h"
#include "engine/Log.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace mightmaze {

namespace {

// Raised while one entry is read and turned into the error value of FromJson; it never leaves
// this file.
struct CatalogueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Found(const nlohmann::json& value) {
    return engine::DescribeJson(value);
}

[[noreturn]] void Fail(std::string_view field, std::string_view expected,
                       const nlohmann::json& found) {
    throw CatalogueError(
        fmt::format("field \"{}\" must be {}, found {}", field, expected, Found(found)));
}

// Refuses misspelt fields, which would otherwise be ignored: "grayIcn" would just leave grayIcon
// empty. where is put before the message as it is, so callers pass it with its own separator or
// empty.
void CheckFields(const nlohmann::json& object, std::string_view where,
                 std::initializer_list<std::string_view> known) {
    for (const auto& [name, value] : object.items()) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            throw CatalogueError(fmt::format("{}unknown field \"{}\"", where, name));
        }
    }
}

// Asset names may be left out (CheckNullRef reports them); when present they must be text.
std::string AssetName(const nlohmann::json& object, std::string_view field) {
    auto it = object.find(field);
    // A null counts as absent, so both give an empty name; a number or list is still an error.
    if (it == object.end() || it->is_null()) {
        return {};
    }
    if (!it->is_string()) {
        Fail(field, "an asset name (text)", *it);
    }
    return it->get<std::string>();
}

// Returns a reference into object, so callers must keep the JSON alive while they use it.
const nlohmann::json& Required(const nlohmann::json& object, std::string_view field) {
    auto it = object.find(field);
    if (it == object.end()) {
        throw CatalogueError(fmt::format("field \"{}\" is missing", field));
    }
    return *it;
}

AnimationData ReadAnimation(const nlohmann::json& value, std::size_t index) {
    std::string where = fmt::format("animationDatas[{}]", index);
    if (!value.is_object()) {
        Fail(where, "an object", value);
    }
    CheckFields(value, where + ": ", {"state", "animationReference", "soundEffect"});
    const nlohmann::json& stateValue = Required(value, "state");
    // A state that is not text becomes nullopt too, so it meets the same error as an unknown name,
    // and get_ref is reached only for strings.
    auto state = stateValue.is_string()
                     ? CharacterStateFromString(stateValue.get_ref<const std::string&>())
                     : std::nullopt;
    if (!state) {
        Fail(where + ".state", "a character state name", stateValue);
    }
    AnimationData data;
    data.state = *state;
    data.animationReference = AssetName(value, "animationReference");
    data.soundEffect = AssetName(value, "soundEffect");
    return data;
}

// Fields are checked in a fixed order and the first fault ends the reading, so an entry with
// several mistakes shows them one at a time. skin, type and price are required; the rest may be
// left out.
SkeletonData ReadEntry(const nlohmann::json& value) {
    if (!value.is_object()) {
        throw CatalogueError("is not an object, found " + Found(value));
    }
    CheckFields(value, "",
                {"skin", "type", "price", "colorIcon", "grayIcon", "colorUnlock", "grayUnlock",
                 "hitEffectObj", "hitOffset", "skeletonData", "animationDatas"});
    SkeletonData entry;

    const nlohmann::json& skin = Required(value, "skin");
    if (!skin.is_string() || skin.get_ref<const std::string&>().empty()) {
        Fail("skin", "a skin name", skin);
    }
    entry.skin = skin.get<std::string>();

    const nlohmann::json& type = Required(value, "type");
    auto skinType =
        type.is_string() ? SkinTypeFromString(type.get_ref<const std::string&>()) : std::nullopt;
    if (!skinType) {
        Fail("type", "a skin type name (NoobElf, NoobViking, Female, Boss, Hero)", type);
    }
    entry.type = *skinType;

    const nlohmann::json& price = Required(value, "price");
    // No separate unsigned test is needed here: a number beyond the int64 maximum turns negative
    // when read as int64, as 18446744073709551615 becomes -1, and the test against zero refuses
    // it.
    if (!price.is_number_integer() || price.get<std::int64_t>() < 0 ||
        price.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
        Fail("price", "a whole number of coins from 0 to 2147483647", price);
    }
    entry.price = price.get<std::int32_t>();

    entry.colorIcon = AssetName(value, "colorIcon");
    entry.grayIcon = AssetName(value, "grayIcon");
    entry.colorUnlock = AssetName(value, "colorUnlock");
    entry.grayUnlock = AssetName(value, "grayUnlock");
    entry.hitEffectObj = AssetName(value, "hitEffectObj");
    entry.skeletonData = AssetName(value, "skeletonData");

    if (auto offset = value.find("hitOffset"); offset != value.end()) {
        bool oldForm = false;
        std::string badAxis;
        if (!engine::ReadVector(*offset, entry.hitOffset, oldForm, badAxis)) {
            // A bad axis, when ReadVector names one, gives the narrower message; otherwise the
            // whole value is reported.
            if (!badAxis.empty()) {
                Fail("hitOffset." + badAxis, "a number", (*offset)[badAxis]);
            }
            Fail("hitOffset", "a pair of numbers [x, y]", *offset);
        }
        // The older form is accepted and only logged. The doubled braces are fmt escapes and print
        // as single ones.
        if (oldForm) {
            spdlog::info("skin \"{}\": \"hitOffset\" is written {{\"x\", \"y\"}}, the older form of [x, y]",
                         entry.skin);
        }
    }

    if (auto animations = value.find("animationDatas"); animations != value.end()) {
        if (!animations->is_array()) {
            Fail("animationDatas", "a list", *animations);
        }
        for (std::size_t i = 0; i < animations->size(); ++i) {
            // The index goes along so that an error can name its place, as in
            // animationDatas[2].state. A state listed twice is not refused; GetAnimationData then
            // finds the first.
            entry.animationDatas.push_back(ReadAnimation((*animations)[i], i));
        }
    }
    return entry;
}

// "entry 3 (\"skin_joker\")" when the entry has a readable name, else "entry 3".
std::string EntryName(const nlohmann::json& value, std::size_t index) {
    // Works from the raw JSON because the entry may have failed before its skin was read, so the
    // types are tested again here.
    if (value.is_object()) {
        auto skin = value.find("skin");
        if (skin != value.end() && skin->is_string()) {
            return fmt::format("entry {} (\"{}\")", index, skin->get_ref<const std::string&>());
        }
    }
    return fmt::format("entry {}", index);
}

}  // namespace

const AnimationData* SkeletonData::GetAnimationData(CharacterState state) const {
    // The result points into animationDatas and is good only while that list is unchanged.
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
    auto catalogue = FromJson(*asset);
    // FromJson sees only the JSON, so the asset path is added to its error here.
    if (!catalogue) {
        return engine::Error{
            fmt::format("skin catalogue \"{}\": {}", assetPath, catalogue.error())};
    }
    return catalogue;
}

engine::Result<SkeletonContainer> SkeletonContainer::FromJson(const nlohmann::json& asset) {
    if (!asset.is_object()) {
        return engine::Error{"the catalogue must be an object {\"skeletonDatas\": [...]}, found " +
                             Found(asset)};
    }
    auto list = asset.find("skeletonDatas");
    if (list == asset.end() || !list->is_array()) {
        return engine::Error{"field \"skeletonDatas\" must be a list of skins"};
    }
    SkeletonContainer container;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& value = (*list)[i];
        try {
            SkeletonData entry = ReadEntry(value);
            auto same = std::find_if(container.skeletonDatas.begin(), container.skeletonDatas.end(),
                                     [&](const SkeletonData& e) {
                                         return e.skin == entry.skin && e.type == entry.type;
                                     });
            // Each earlier entry was either stored or ended the load, so a position in the
            // container equals the position in the JSON list, and the reported number can be
            // looked up there.
            if (same != container.skeletonDatas.end()) {
                throw CatalogueError(fmt::format("repeats skin \"{}\" of type {} (entry {})",
                                                 entry.skin, ToString(entry.type),
                                                 same - container.skeletonDatas.begin()));
            }
            // Moved only after the duplicate test, which still needs its name and type.
            container.skeletonDatas.push_back(std::move(entry));
        } catch (const CatalogueError& e) {
            return engine::Error{EntryName(value, i) + ": " + e.what()};
        }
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
            // Without an animation the sound is not looked at, so one animation logs at most one
            // line.
            if (animation.animationReference.empty()) {
                spdlog::info("null animationReference");
                continue;
            }
            // Only these four states are expected to have a sound; an empty one on another state
            // is not logged.
            bool needsSound = animation.state == CharacterState::Attack ||
                              animation.state == CharacterState::Hurt ||
                              animation.state == CharacterState::Die ||
                              animation.state == CharacterState::Victory;
            if (needsSound && animation.soundEffect.empty()) {
                spdlog::info("null soundEffect");
            }
        }
    }
    // Logged at the end of every run, whatever was found above.
    spdlog::info("OK");
}

}  // namespace mightmaze
