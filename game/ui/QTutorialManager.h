#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The tutorial of the gameplay scene: the first-run lessons and the side tutorials.
class QTutorialManager : public engine::Component {
public:
    static inline engine::Ref<QTutorialManager> Instance;

    // Input locks: FreezeAll and FreezeAllButSlam block steps, jumps, punches and slides; FreezeAllButSlide
    // blocks all but the slide while the tutorial is unfinished. Nothing blocks the slam.
    static inline bool FreezeAll = false;
    static inline bool FreezeAllButSlide = false;
    static inline bool FreezeAllButSlam = false;
    static inline bool HasReachedTutorialCheckpoint2 = false;

    // The slam lesson, unless tutorials are skipped; it marks the lesson as seen.
    void ShowButtSlamTutorial();
    // The slide-under-slime and critter-caught lessons, unless tutorials are skipped; each marks its lesson as
    // seen and counts its calls.
    void ShowSlideProjectileTutorial();
    void ShowCritterTutorial();
    // The lesson on missions, shown by the first mission banner.
    void ShowMissionTutorial();
    int SlideProjectileTutorialsShown = 0;
    int CritterTutorialsShown = 0;

    void Awake() override { Instance = this; }
};

} // namespace game
