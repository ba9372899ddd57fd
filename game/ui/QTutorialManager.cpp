#include "game/ui/QTutorialManager.h"

#include "game/framework/QDebugManager.h"
#include "game/progression/PlayerManager.h"

namespace game {

// The lesson's popups ("Tutorial/tutorialButtslam1" to "Tutorial/tutorialButtslam5") come with the
// tutorial screens; the flag is what the rest of the game reads.
void QTutorialManager::ShowButtSlamTutorial() {
    if (QDebugManager::Current().SkipTutorial) {
        return;
    }
    PlayerManager::Instance().HasSeenGrumpyBottomTutorial = true;
}

// The lessons' screens come with the tutorial screens.
void QTutorialManager::ShowSlideProjectileTutorial() {
    if (QDebugManager::Current().SkipTutorial) {
        return;
    }
    ++SlideProjectileTutorialsShown;
    PlayerManager::Instance().HasSeenSlideUnderSlimeTutorial = true;
}

void QTutorialManager::ShowCritterTutorial() {
    if (QDebugManager::Current().SkipTutorial) {
        return;
    }
    ++CritterTutorialsShown;
    PlayerManager::Instance().HasSeenCritterTutorial = true;
}

void QTutorialManager::ShowMissionTutorial() {
    if (QDebugManager::Current().SkipTutorial) {
        return;
    }
    PlayerManager::Instance().HasSeenMissionTutorial = true;
}

} // namespace game
