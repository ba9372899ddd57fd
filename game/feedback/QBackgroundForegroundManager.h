#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Image;
} // namespace engine

namespace game {

// Builds the current environment's background, ambient particles and vignette.
class QBackgroundForegroundManager : public engine::Component {
public:
    static inline engine::Ref<QBackgroundForegroundManager> Instance;

    // Set on the scene object.
    engine::Ref<engine::Image> vignetteSprite;

    // Replaces the scenery with the current environment's; hideFg hides the foreground layers. A switch
    // still under way is stopped first.
    void SetBgFgAndVignetteForEnv(bool hideFg = false);

    engine::GameObject* CurrentBackground() const { return currentBG.Get(); }
    engine::GameObject* AmbientParticles() const { return ambientPfx.Get(); }
    bool Switching() const { return switchRoutine.IsRunning(); }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Switch(bool hideFg);

    engine::Ref<engine::GameObject> currentBG;
    engine::Ref<engine::GameObject> ambientPfx;
    engine::RoutineHandle switchRoutine;
};

} // namespace game
