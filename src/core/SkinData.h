// A skin as the saved progress names it: its name inside a character model, and that model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mightmaze {

// The character model a skin belongs to.
enum class SkinType : std::int32_t { NoobElf = 0, NoobViking = 1, Female = 2, Boss = 3, Hero = 4 };

std::string_view ToString(SkinType type);
std::optional<SkinType> SkinTypeFromString(std::string_view name);

// A skin's identity is the pair (name, type): two models may use the same skin name.
struct SkinData {
    std::string skinName;
    SkinType type;

    // The skin every new player owns.
    SkinData();
    SkinData(std::string name, SkinType skinType);

    // Exact, case-sensitive name and equal type.
    bool Same(std::string_view name, SkinType skinType) const;
    bool Same(const SkinData& other) const;

    bool operator==(const SkinData&) const = default;
};

// The skin as a log line names it: "skin_joker"/Hero.
std::string Describe(const SkinData& skin);

}  // namespace mightmaze
