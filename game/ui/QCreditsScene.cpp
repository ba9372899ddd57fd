/*
 * Runs one routine that fades the screen up, waits 1.5 s from the start of that 1 s fade, lets the
 * roll scroll, then destroys this component even when no roll was found.
 */
#include "game/ui/QCreditsScene.h"

#include "engine/core/Log.h"
#include "game/feedback/QScreenFade.h"
#include "game/ui/QCreditTextScroll.h"

namespace game {

void QCreditsScene::Start() {
    StartRoutine(FadeInThenRoll());
}

engine::Routine QCreditsScene::FadeInThenRoll() {
    QScreenFade::StartFadeToClear(fadeTime, true, {}, inputBackAt);
    co_await engine::RealSeconds(rollDelay);
    if (auto* roll = GetComponent<QCreditTextScroll>()) {
        roll->SetAllowScrolling(true);
    } else {
        engine::Log::Error("The credits scene has no roll beside it to start");
    }
    engine::Destroy(*this);
}

} // namespace game
