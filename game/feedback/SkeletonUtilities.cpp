#include "game/feedback/SkeletonUtilities.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"

namespace game {

bool SkeletonUtilities::HasClip(const engine::skeleton::SkeletonAnimation& animation, std::string_view clipName) {
    return animation.HasData() && animation.skeleton().data().FindAnimation(clipName) != nullptr;
}

float SkeletonUtilities::GetTimeForClip(const engine::skeleton::SkeletonAnimation& animation,
                                        std::string_view clipName) {
    const engine::skeleton::Animation* clip =
        animation.HasData() ? animation.skeleton().data().FindAnimation(clipName) : nullptr;
    if (clip == nullptr) {
        engine::Log::Warning(engine::Format("Skeleton '{0}' has no clip '{1}'; its time counts as 0",
                                            animation.gameObject().name(), clipName));
        return 0.0f;
    }
    return clip->duration;
}

const engine::skeleton::AnimationEvent* SkeletonUtilities::FindEventWithName(
    const engine::skeleton::Animation& animation, std::string_view eventName) {
    for (const auto& event : animation.events) {
        if (event.name == eventName) {
            return &event;
        }
    }
    return nullptr;
}

engine::tween::Tween SkeletonUtilities::DOFade(engine::skeleton::SkeletonAnimation& animation, float endValue,
                                               float duration, int loops, engine::tween::LoopType loopType) {
    return engine::tween::DOFade(animation, endValue, duration).SetLoops(loops, loopType);
}

} // namespace game
