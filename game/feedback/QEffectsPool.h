#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "game/framework/ObjectPool.h"

#include <memory>

namespace game {

// The gameplay scene's pooled effects.
class QEffectsPool : public engine::Component {
public:
    using PoolRef = std::shared_ptr<ObjectPool>;

    static inline engine::Ref<QEffectsPool> Instance;

    PoolRef ZapkinDisablePool;

    // An effect from the pool at the position; none without a pool.
    static engine::GameObject* CreateSkeletonEffect(const PoolRef& effectPool, const engine::Vector3& position,
                                                    bool = false, bool = false, float = 1.0f) {
        if (!effectPool) {
            return nullptr;
        }
        engine::GameObject& effect = effectPool->Acquire();
        effect.transform().SetPosition(position);
        return &effect;
    }

    void Awake() override { Instance = this; }
};

} // namespace game
