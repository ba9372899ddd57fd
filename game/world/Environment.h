#pragma once

#include "game/framework/EnumValues.h"

#include <optional>
#include <string_view>

namespace game {

// The look of a world; the numbers name the sprites and records of each environment. There is no 0.
enum class Environment {
    Desert = 1,
    Forest = 2,
    Underground = 3,
    Secret = 4,
};
inline constexpr int EnvironmentCount = 4;

std::string_view ToString(Environment value);
// Parses an enum name as written in the code; none for an unknown name.
std::optional<Environment> ParseEnvironment(std::string_view name);

template <> struct EnumValues<Environment> : CountingEnumValues<Environment, EnvironmentCount, 1> {
    static constexpr std::string_view Name = "Environment";
};

} // namespace game
