/*
 * Swaps the scenery in a routine spread over frames: the old pieces are destroyed, the routine
 * waits until no parallax controller is registered, and then the new pieces are built under this
 * object. SetBgFgAndVignetteForEnv is the way in and keeps at most one Switch running. The
 * environment is read after the wait, so the one current at that moment is built, not the one at
 * the time of the call.
 */
#include "game/feedback/QBackgroundForegroundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/feedback/QParallaxController.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/world/EnvironmentRecords.h"

namespace game {

void QBackgroundForegroundManager::Awake() {
    Instance = this;
}

void QBackgroundForegroundManager::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void QBackgroundForegroundManager::SetBgFgAndVignetteForEnv(bool hideFg) {
    // Two switches at once would each build a background.
    if (switchRoutine.IsRunning()) {
        StopRoutine(switchRoutine);
    }
    switchRoutine = StartRoutine(Switch(hideFg));
}

engine::Routine QBackgroundForegroundManager::Switch(bool hideFg) {
    if (auto* old = currentBG.Get()) {
        engine::Destroy(*old);
        // The object still exists until the frame ends, so the reference is dropped here; a switch
        // restarted during the wait then finds nothing to destroy twice.
        currentBG.Reset();
        if (auto* vignette = vignetteSprite.Get()) {
            vignette->SetSprite("");
        }
    }
    if (auto* particles = ambientPfx.Get()) {
        engine::Destroy(*particles);
        ambientPfx.Reset();
    }
    // Objects go at the end of the frame, and a new controller registers only once the old one is gone.
    co_await engine::NextFrame{};
    // The wait has no time limit: nothing new is built while any controller stays registered.
    while (QParallaxController::Instance) {
        co_await engine::NextFrame{};
    }
    const auto record = BackgroundData::Load(EnvironmentManager::Environment);
    if (!record) {
        co_return;
    }
    if (record->BackgroundParent) {
        engine::GameObject& background = engine::Instantiate(*record->BackgroundParent, &transform());
        background.transform().SetLocalPosition({0, 0, 0});
        currentBG = background;
    }
    if (record->AmbientParticles) {
        engine::GameObject& particles = engine::Instantiate(*record->AmbientParticles, &transform());
        particles.transform().SetLocalPosition({0, 0, 0});
        ambientPfx = particles;
    }
    if (auto* vignette = vignetteSprite.Get()) {
        vignette->SetSprite(record->VignetteSprite);
        vignette->gameObject().SetActive(true);
    }
    // No frame passes between the end of the wait and this line, so a controller found here
    // registered while the new pieces were being built. Without one, hideFg has no effect.
    if (auto* controller = QParallaxController::Instance.Get()) {
        controller->Init(hideFg);
    }
}

} // namespace game
