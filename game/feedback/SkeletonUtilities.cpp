#include "game/feedback/SkeletonUtilities.h"

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <string>

namespace game {

float SkeletonUtilities::GetTimeForClip(const engine::skeleton::SkeletonAnimation& skeleton, std::string_view clip) {
    const engine::skeleton::Animation* animation =
        skeleton.HasData() ? skeleton.state().data().FindAnimation(clip) : nullptr;
    if (animation == nullptr) {
        engine::Log::Error("GetTimeForClip: no clip named " + std::string(clip));
        return 0.0f;
    }
    return animation->duration;
}

} // namespace game
