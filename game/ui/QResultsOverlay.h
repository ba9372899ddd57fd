#pragma once

namespace game {

// The results screen; only what the ad flow calls so far.
class QResultsOverlay {
public:
    static void Launch();
    // An earned-spin video was watched to its reward.
    static void OnEarnAdWatched();
};

} // namespace game
