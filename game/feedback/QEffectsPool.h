#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class GameObject;
}

namespace game {

class ObjectPool;

// The gameplay scene's spawner of pooled effects. The pools and their art come with the effects
// subsystem; until then there are none and nothing is shown.
class QEffectsPool : public engine::Component {
public:
    static inline engine::Ref<QEffectsPool> Instance;

    ObjectPool* SlideDustPool = nullptr;
    ObjectPool* EnergyDeflectorPool = nullptr;

    // A skeletal effect from the pool at the position, playing once or looped; none without a pool.
    engine::GameObject* CreateSkeletonEffect(ObjectPool* pool, const engine::Vector3& position, bool flipX,
                                             bool loop, float timeScale) {
        (void)pool, (void)position, (void)flipX, (void)loop, (void)timeScale;
        return nullptr;
    }
    void CreateBlockBreakFX(const engine::Vector3& position, bool flipX) { (void)position, (void)flipX; }
    void CreateCrystalBreakFX(const engine::Vector3& position) { (void)position; }
    void DoAllCrateFX(const engine::Vector3& position) { (void)position; }

    void Awake() override { Instance = this; }
};

} // namespace game
