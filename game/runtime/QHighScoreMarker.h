#pragma once

namespace game {

// The best-score banner in the world.
class QHighScoreMarker {
public:
    // The new-best slam was shown in this run; the profile's run reset clears it.
    static inline bool TriggeredHighscoreThisRun = false;

    // Told after each height change; with fromMotion false it changes nothing. Nothing without a banner.
    static void SetVisualStateBasedOnHeight(bool fromMotion);
    // Pauses (true) or resumes (false) the banner's scrolling; nothing without a banner.
    static void PauseScrolling(bool pause);
};

} // namespace game
