// Name <-> value lookups for the game's enumerations, whose values run 0, 1, 2, ... in the order
// of a name table. The state line and the save files write enumerations by name.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace mightmaze {

template <class E, std::size_t N>
constexpr std::string_view EnumName(const std::array<std::string_view, N>& names, E value) {
    auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view{};
}

template <class E, std::size_t N>
constexpr std::optional<E> EnumFromName(const std::array<std::string_view, N>& names,
                                        std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

}  // namespace mightmaze
