#pragma once

#include "game/progression/PlayerManager.h"
#include "game/ui/QTutorialManager.h"

#include <cstdint>

namespace tutorial_test {

// The checkpoints and locks are static and outlive a test.
inline void ResetTutorialStatics() {
    using game::QTutorialManager;
    QTutorialManager::HasReachedTutorialCheckpoint1 = false;
    QTutorialManager::HasReachedTutorialCheckpoint2 = false;
    QTutorialManager::HasReachedTutorialCheckpoint3 = false;
    QTutorialManager::FreezeAll = false;
    QTutorialManager::FreezeAllButSlide = false;
    QTutorialManager::FreezeAllButSlam = false;
}

// The climbed height of the first run, as the world reports a new row: height h is row h − 1.
inline void ClimbTo(std::uint32_t rows) {
    game::PlayerManager::SetHeight(rows + 1);
}

} // namespace tutorial_test
