#pragma once

#include <string_view>

namespace game {

// The name the game uses for its data folder and its logs.
std::string_view GameName();

} // namespace game
