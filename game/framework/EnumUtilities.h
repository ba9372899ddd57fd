#pragma once

#include "game/framework/EnumValues.h"
#include "game/framework/Zub2RandomUtilities.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

namespace detail {
[[noreturn]] void ThrowUnknownEnumName(std::string_view type, std::string_view name);
[[noreturn]] void ThrowEnumIndexOutOfRange(std::string_view type, int index, std::size_t count);
} // namespace detail

// Positions of enumeration values and lookups by position and by name. The enumeration's own header gives
// its EnumValues.
class EnumUtilities {
public:
    template <class E> static constexpr const auto& GetValues() { return EnumValues<E>::Values; }

    // The position of value in GetValues, or -1.
    template <class E> static constexpr int GetIndex(E value) {
        const auto& values = GetValues<E>();
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] == value) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The value at a position; a position outside the values throws std::out_of_range.
    template <class E> static E GetEnum(int index) {
        const auto& values = GetValues<E>();
        if (index < 0 || static_cast<std::size_t>(index) >= values.size()) {
            detail::ThrowEnumIndexOutOfRange(EnumValues<E>::Name, index, values.size());
        }
        return values[static_cast<std::size_t>(index)];
    }

    // The value whose name is exactly name; an unknown name throws std::invalid_argument.
    template <class E> static E GetEnum(std::string_view name) {
        for (const E value : GetValues<E>()) {
            if (ToString(value) == name) {
                return value;
            }
        }
        detail::ThrowUnknownEnumName(EnumValues<E>::Name, name);
    }

    // A value at a position drawn on the shared generator.
    template <class E> static E RandomEnum() {
        const auto& values = GetValues<E>();
        return values[static_cast<std::size_t>(
            Zub2RandomUtilities::SharedRandom().Next(0, static_cast<int>(values.size())))];
    }
};

} // namespace game
