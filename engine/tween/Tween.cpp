#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

namespace engine::tween {

namespace {

float LoopTime(const detail::Core& core) {
    const float t = std::max(core.position - core.delay, 0.0f);
    if (core.duration <= 0.0f) {
        return 0.0f;
    }
    if (!core.Endless() && t >= core.duration * static_cast<float>(core.loops)) {
        return core.duration;
    }
    return t - std::floor(t / core.duration) * core.duration;
}

} // namespace

float TweenHandle::Elapsed(bool includeLoops) const {
    if (!core_ || !core_->started) {
        return 0.0f;
    }
    return includeLoops ? std::max(core_->position - core_->delay, 0.0f) : LoopTime(*core_);
}

float TweenHandle::ElapsedPercentage(bool includeLoops) const {
    if (!core_ || !core_->started) {
        return 0.0f;
    }
    if (core_->duration <= 0.0f) {
        return core_->complete ? 1.0f : 0.0f;
    }
    if (!includeLoops || core_->Endless()) {
        return LoopTime(*core_) / core_->duration;
    }
    return Elapsed(true) / (core_->duration * static_cast<float>(core_->loops));
}

float TweenHandle::Duration(bool includeLoops) const {
    if (!core_) {
        return 0.0f;
    }
    if (!includeLoops) {
        return core_->duration;
    }
    return core_->Endless() ? std::numeric_limits<float>::infinity()
                            : core_->duration * static_cast<float>(core_->loops);
}

} // namespace engine::tween
