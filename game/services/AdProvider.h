#pragma once

namespace game {

// The wrapper over the advertising SDK.
class AdProvider {
public:
    // A rewarded video is on screen.
    static inline bool isPlaying = false;
};

} // namespace game
