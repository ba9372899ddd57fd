/*
 * Replays a pooled effect and returns it to its pool when it has finished. Awake gathers the
 * particle systems and skeletons, inactive children included, and has to run before the first
 * OnAcquire, which records one animation name per skeleton. Each OnAcquire restarts those
 * animations and starts a routine that checks every frame whether anything still plays.
 */
#include "game/feedback/QPoolableEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/framework/ObjectPool.h"

namespace game {

void QPoolableEffect::Awake() {
    for (auto* particles : GetComponentsInChildren<engine::ParticleSystem>(true)) {
        particleEffects.emplace_back(particles);
    }
    for (auto* animation : GetComponentsInChildren<engine::skeleton::SkeletonAnimation>(true)) {
        allAnimations.emplace_back(animation);
    }
}

void QPoolableEffect::OnAcquire(const std::shared_ptr<ObjectPool>& pool) {
    // The names are read once, so later uses replay the same animations whatever has played since.
    if (!namesRecorded) {
        namesRecorded = true;
        for (const auto& animation : allAnimations) {
            // A skeleton that is gone still gets an empty entry, which keeps both lists on the
            // same index.
            skeletonAnimNames.push_back(animation ? animation->animationName() : std::string{});
        }
    }
    for (std::size_t i = 0; i < allAnimations.size(); ++i) {
        if (auto* animation = allAnimations[i].Get(); animation != nullptr && !skeletonAnimNames[i].empty()) {
            animation->state().SetAnimation(0, skeletonAnimNames[i], false);
        }
    }
    // A watch left from an earlier use could otherwise release the effect in the middle of this
    // one.
    if (watch.IsRunning()) {
        StopRoutine(watch);
    }
    watch = StartRoutine(Watch(pool));
}

bool QPoolableEffect::StillPlaying() const {
    for (const auto& particles : particleEffects) {
        if (particles && particles->isPlaying()) {
            return true;
        }
    }
    for (const auto& animation : allAnimations) {
        if (!animation) {
            continue;
        }
        const auto& state = animation->state();
        for (int track = 0; track < state.trackCount(); ++track) {
            const auto entry = state.GetCurrent(track);
            if (entry && !entry.IsComplete()) {
                return true;
            }
        }
    }
    return false;
}

// The weak pointer lets the pool go while the effect plays; the effect is then simply not
// released.
engine::Routine QPoolableEffect::Watch(std::weak_ptr<ObjectPool> pool) {
    while (StillPlaying()) {
        co_await engine::NextFrame{};
    }
    if (auto owner = pool.lock()) {
        owner->Release(gameObject());
    }
}

} // namespace game
