#include "game/progression/missions/MissionText.h"

#include <array>
#include <charconv>
#include <vector>

namespace game::MissionText {

std::string Term(std::string_view className, bool single) {
    std::string term = "Missions/";
    term += className;
    if (single) {
        term += "_Single";
    }
    return term;
}

std::string Count(std::uint32_t value) {
    return std::to_string(value);
}

std::string Time(float seconds) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds);
    return std::string(buffer.data(), result.ptr);
}

MissionParameters Goal(std::uint32_t goal) {
    return std::vector<std::string>{Count(goal)};
}

} // namespace game::MissionText
