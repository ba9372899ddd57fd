#pragma once

#include "engine/tween/Tween.h"
#include <string_view>

namespace engine::skeleton {
struct Animation;
struct AnimationEvent;
class SkeletonAnimation;
} // namespace engine::skeleton

namespace game {

// Queries and a fade used to fit moves and effects to their skeleton animations.
class SkeletonUtilities {
public:
    static bool HasClip(const engine::skeleton::SkeletonAnimation& animation, std::string_view clipName);
    // The clip's length in seconds; 0 with a log line for a clip the skeleton does not have.
    static float GetTimeForClip(const engine::skeleton::SkeletonAnimation& animation, std::string_view clipName);
    // The first event of that exact name on the animation's timeline, or none.
    static const engine::skeleton::AnimationEvent* FindEventWithName(const engine::skeleton::Animation& animation,
                                                                     std::string_view eventName);
    // Fades the whole skeleton's alpha from its value when the tween starts.
    static engine::tween::Tween DOFade(engine::skeleton::SkeletonAnimation& animation, float endValue,
                                       float duration, int loops = 1,
                                       engine::tween::LoopType loopType = engine::tween::LoopType::Restart);
};

} // namespace game
