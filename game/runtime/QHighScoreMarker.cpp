#include "game/runtime/QHighScoreMarker.h"

namespace game {

void QHighScoreMarker::SetVisualStateBasedOnHeight(bool) {}

void QHighScoreMarker::PauseScrolling(bool) {}

} // namespace game
