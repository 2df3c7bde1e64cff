// Name <-> value lookups for the game's enumerations, whose values run 0, 1, 2, ... in the order
// of a name table. The state line and the save files write enumerations by name.
//
// `NamesMatchEnum` checks a table against its enumeration while compiling: entry i must be the
// name of the enumerator of value i, and there must be no enumerator after the last entry, so an
// enumerator added, removed, renamed or reordered without its table is a build error. The names
// come from the compiler's own spelling of a function's signature (g++ and clang).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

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

namespace enum_names_detail {

// The enumerator's identifier when `V` is a named enumerator, empty otherwise: the signature
// reads "... V = mightmaze::SlotType::Boss ..." for a named value and "V = (mightmaze::SlotType)6"
// for any other.
template <auto V>
constexpr std::string_view EnumeratorName() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "V = ";
    const std::size_t at = signature.find(marker);
    if (at == std::string_view::npos) {
        return {};
    }
    std::string_view value = signature.substr(at + marker.size());
    value = value.substr(0, value.find_first_of(";]"));
    if (value.empty() || value.front() == '(') {
        return {};
    }
    const std::size_t scope = value.rfind("::");
    return scope == std::string_view::npos ? value : value.substr(scope + 2);
}

}  // namespace enum_names_detail

template <class E, std::size_t N>
consteval bool NamesMatchEnum(const std::array<std::string_view, N>& names) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ((enum_names_detail::EnumeratorName<static_cast<E>(I)>() == names[I]) && ...) &&
               enum_names_detail::EnumeratorName<static_cast<E>(N)>().empty();
    }
    (std::make_index_sequence<N>{});
}

}  // namespace mightmaze
