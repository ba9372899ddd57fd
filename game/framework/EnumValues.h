#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace game {

// The values of an enumeration in ascending order, and its name; each enumeration's own header specialises
// it, so the enumerations need nothing above them.
template <class E> struct EnumValues;

namespace detail {
template <class E, std::size_t N, int First = 0> constexpr std::array<E, N> CountingValues() {
    std::array<E, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = static_cast<E>(First + static_cast<int>(i));
    }
    return values;
}
} // namespace detail

template <class E, std::size_t N, int First = 0> struct CountingEnumValues {
    static constexpr auto Values = detail::CountingValues<E, N, First>();
};

} // namespace game
