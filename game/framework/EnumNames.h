#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace game {

// Name tables for enumerations whose values run 0..N-1 in declaration order.

// A name for each of the N values, in order. Sized from the enumeration's count, a table with a name too
// few or too many does not compile, so a new value cannot be left unnamed.
template <std::size_t N, class... Names> constexpr std::array<std::string_view, N> NameTable(Names... names) {
    static_assert(sizeof...(Names) == N, "every value of the enumeration needs exactly one name");
    return {std::string_view(names)...};
}
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view("?");
}

template <class E, std::size_t N>
std::optional<E> ParseName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

} // namespace game
