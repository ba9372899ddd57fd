#pragma once

#include "game/ui/QBaseOverlay.h"

namespace game {

// Opens the run's pause screen on the back key while no other screen or popup is open.
class QPauseListener : public QBaseOverlay {
protected:
    void onEscape() override;
};

} // namespace game
