#pragma once

#include "engine/core/Ref.h"
#include "game/ui/QBaseOverlay.h"

namespace game {

// The goals panel shown at the start of a run.
class QGoalCanvas : public QBaseOverlay {
public:
    // Set while the panel exists.
    static inline engine::Ref<QGoalCanvas> Instance;

    // The player dismisses the panel.
    void Dismiss();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void onEscape() override { Dismiss(); }
};

} // namespace game
