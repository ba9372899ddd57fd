#pragma once

#include "engine/core/Ref.h"
#include "game/framework/OwnEvent.h"
#include "game/ui/QBaseOverlay.h"

namespace game {

// The pause screen of the gameplay scene.
class QPauseOverlay : public QBaseOverlay {
public:
    using HandlePauseChange = void(bool paused);

    static inline engine::Ref<QPauseOverlay> Instance;
    // The pause screen is open.
    static inline bool IsPaused = false;
    static inline EventFor<HandlePauseChange> OnPauseChange;

    // Opens the pause screen, unless the player is dead or a portal transition runs.
    void Pause();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
