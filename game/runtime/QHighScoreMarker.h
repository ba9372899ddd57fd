#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The best-score banner in the world.
class QHighScoreMarker : public engine::Component {
public:
    static inline engine::Ref<QHighScoreMarker> Instance;
    // The new-best slam was shown in this run; the profile's run reset clears it.
    static inline bool TriggeredHighscoreThisRun = false;

    // Told after each height change: after a move that first passes the best score of the run's start,
    // the new-best slam shows, once per run. With fromMotion false it changes nothing. Nothing without a
    // banner.
    static void SetVisualStateBasedOnHeight(bool fromMotion);
    // Pauses (true) or resumes (false) the banner's scrolling; nothing without a banner.
    static void PauseScrolling(bool pause);

    // Hides the banner until the next gameplay scene starts.
    void TurnOffVisuals() { showing_ = false; }
    bool Showing() const { return showing_; }
    bool ScrollingPaused() const { return scrollingPaused_; }

    void Awake() override { Instance = this; }

private:
    bool showing_ = true;
    bool scrollingPaused_ = false;
};

} // namespace game
