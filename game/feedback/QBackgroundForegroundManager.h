#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The scenery behind and in front of the world.
class QBackgroundForegroundManager : public engine::Component {
public:
    static inline engine::Ref<QBackgroundForegroundManager> Instance;

    void SetBgFgAndVignetteForEnv(bool hideFg = false) { (void)hideFg; }

    void Awake() override { Instance = this; }
};

} // namespace game
