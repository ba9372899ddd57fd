#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace game {

// The best-score banner: it stands in the world at the row of the player's best score, scrolls sideways
// without end, and celebrates once per run when the run first climbs past the best it started with.
class QHighScoreMarker : public engine::Component {
public:
    static constexpr const char* HighScoreTerm = "Popup/HighScore";

    // Set when created, cleared when destroyed.
    static inline engine::Ref<QHighScoreMarker> Instance;
    // The celebration played in this run (or the run came through the tutorial's portal); the profile's
    // run reset clears it.
    static inline bool TriggeredHighscoreThisRun = false;

    // Set on the scene object; its object's active state is the banner's visibility.
    engine::Ref<engine::Transform> bannerParent;
    engine::tween::Tween scrollingTween;

    // The celebration test, after a rise of the run height (fromMotion) or a change of map; nothing without
    // a marker.
    static void SetVisualStateBasedOnHeight(bool fromMotion);
    // Pauses (true) or resumes (false) the scrolling; nothing without a marker or a scroll.
    static void PauseScrolling(bool pause);

    // Hides the banner for the rest of the scene.
    void TurnOffVisuals();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine startRoutine();
    bool bannerShowing() const;
    void celebrationTest(bool fromMotion) const;
};

} // namespace game
