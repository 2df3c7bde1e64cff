/*
 * Converts SkinType to and from its text through one name table, and builds, compares and
 * describes skins. The catalogue reader parses types with SkinTypeFromString, and its messages
 * print them with ToString.
 */
#include "core/SkinData.h"

#include "core/EnumNames.h"

#include <utility>

namespace mightmaze {

namespace {

// A name's position is its enumerator's value: Boss is 3, so it stands fourth.
constexpr std::array<std::string_view, 5> kSkinTypeNames = {"NoobElf", "NoobViking", "Female",
                                                            "Boss", "Hero"};
static_assert(NamesMatchEnum<SkinType>(kSkinTypeNames),
              "the names of SkinType must follow its enumerators");

}  // namespace

std::string_view ToString(SkinType type) {
    return EnumName(kSkinTypeNames, type);
}

std::optional<SkinType> SkinTypeFromString(std::string_view name) {
    return EnumFromName<SkinType>(kSkinTypeNames, name);
}

SkinData::SkinData() : skinName("skin_noob_blue"), type(SkinType::NoobElf) {}

SkinData::SkinData(std::string name, SkinType skinType)
    : skinName(std::move(name)), type(skinType) {}

bool SkinData::Same(std::string_view name, SkinType skinType) const {
    return skinName == name && type == skinType;
}

// Goes through the two-part form, so both overloads keep one rule.
bool SkinData::Same(const SkinData& other) const {
    return Same(other.skinName, other.type);
}

std::string Describe(const SkinData& skin) {
    return "\"" + skin.skinName + "\"/" + std::string(ToString(skin.type));
}

}  // namespace mightmaze
