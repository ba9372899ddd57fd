#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The tutorial of the gameplay scene: the first-run lessons and the side tutorials.
class QTutorialManager : public engine::Component {
public:
    static inline engine::Ref<QTutorialManager> Instance;

    // The slam lesson, unless tutorials are skipped; it marks the lesson as seen.
    void ShowButtSlamTutorial();

    void Awake() override { Instance = this; }
};

} // namespace game
