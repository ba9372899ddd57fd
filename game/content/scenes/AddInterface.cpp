/*
 * Builds the interface of the gameplay scene. The overlay manager is made first because its list
 * takes the confirm popup, prize wheel, results and pause screens; the run display, goals panel
 * and tutorial are built without joining that list.
 */
#include "game/content/scenes/GameplayScene.h"
#include "game/content/scenes/InterfaceLayouts.h"
#include "game/content/scenes/RunDisplayLayout.h"
#include "game/content/scenes/TutorialLayout.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QOverlayManager.h"
#include "game/ui/QPauseOverlay.h"
#include "game/ui/QResultsOverlay.h"
#include "game/ui/QSpinnerOverlay.h"

namespace game::content {

void AddInterface(GameplaySceneParts&) {
    QOverlayManager& manager = MakeOverlayManager();
    manager.overlays.push_back(&MakeConfirmPopup());
    manager.overlays.push_back(&MakePrizeWheel());
    manager.overlays.push_back(&MakeResultsScreen());
    manager.overlays.push_back(&MakePauseScreen());
    MakeRunDisplay();
    MakeGoalsPanel();
    MakeTutorial();
}

} // namespace game::content
