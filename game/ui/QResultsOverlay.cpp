#include "game/ui/QResultsOverlay.h"

namespace game {

void QResultsOverlay::Launch() {}
void QResultsOverlay::OnEarnAdWatched() {}

} // namespace game
