#pragma once

#include <string_view>

namespace engine::skeleton {
class SkeletonAnimation;
}

namespace game {

// Helpers around the skeletons of the game's objects.
class SkeletonUtilities {
public:
    // The named clip's duration in seconds; an unknown clip is logged and lasts 0.
    static float GetTimeForClip(const engine::skeleton::SkeletonAnimation& skeleton, std::string_view clip);
};

} // namespace game
