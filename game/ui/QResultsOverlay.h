#pragma once

namespace game {

// The results screen.
class QResultsOverlay {
public:
    static void Launch();
    static void OnEarnAdWatched();
};

} // namespace game
