#include "game/world/Environment.h"

#include "game/framework/EnumNames.h"

#include <array>

namespace game {

namespace {
constexpr auto kEnvironmentNames = NameTable<EnvironmentCount>("Desert", "Forest", "Underground", "Secret");
constexpr int kFirstEnvironment = 1;
} // namespace

std::string_view ToString(Environment value) {
    const int index = static_cast<int>(value) - kFirstEnvironment;
    if (index < 0 || index >= static_cast<int>(kEnvironmentNames.size())) {
        return "?";
    }
    return kEnvironmentNames[static_cast<std::size_t>(index)];
}

std::optional<Environment> ParseEnvironment(std::string_view name) {
    for (std::size_t i = 0; i < kEnvironmentNames.size(); ++i) {
        if (kEnvironmentNames[i] == name) {
            return static_cast<Environment>(static_cast<int>(i) + kFirstEnvironment);
        }
    }
    return std::nullopt;
}

} // namespace game
