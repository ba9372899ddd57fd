#pragma once

#include "engine/core/Component.h"

namespace game {

// Prepares the profile's run when the gameplay scene is created: a fresh run gets new run data and its
// three current missions, a scene reached through a portal carries the run on.
class QGameplayInit : public engine::Component {
public:
    // The next gameplay scene continues the current run; consumed by that scene's creation.
    static inline bool PersistRunData = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

} // namespace game
