#include "game/framework/GameInfo.h"

namespace game {

std::string_view GameName() { return "blockclimb"; }

} // namespace game
