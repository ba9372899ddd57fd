#pragma once

#include "engine/core/Ref.h"
#include "game/ui/QBaseOverlay.h"

namespace game {

// The screen that ends a run.
class QResultsOverlay : public QBaseOverlay {
public:
    static inline engine::Ref<QResultsOverlay> instance;

    // Opens the results after a fade to black; ignored while the screen shows.
    static void Launch();
    // The reward of the results advertisement: a prize-wheel spin.
    static void OnEarnAdWatched();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace game
