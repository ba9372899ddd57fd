#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
namespace skeleton {
class SkeletonAnimation;
}
} // namespace engine

namespace game {

class ObjectPool;

// On a self-returning effect: restarts its skeletons when handed out and gives the effect back to its pool
// once every particle system has stopped and every animation has run out.
class QPoolableEffect : public engine::Component {
public:
    void OnAcquire(const std::shared_ptr<ObjectPool>& pool);

    void Awake() override;

private:
    engine::Routine Watch(std::weak_ptr<ObjectPool> pool);
    bool StillPlaying() const;

    std::vector<engine::Ref<engine::ParticleSystem>> particleEffects;
    std::vector<engine::Ref<engine::skeleton::SkeletonAnimation>> allAnimations;
    std::vector<std::string> skeletonAnimNames;
    bool namesRecorded = false;
    engine::RoutineHandle watch;
};

} // namespace game
