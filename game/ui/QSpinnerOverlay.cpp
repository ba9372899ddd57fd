#include "game/ui/QSpinnerOverlay.h"

namespace game {

void QSpinnerOverlay::Launch(SpinnerType) {
    SeenSpinnerOnDeathThisRound = true;
}

} // namespace game
