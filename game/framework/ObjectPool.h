#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <functional>
#include <list>
#include <memory>
#include <unordered_map>

namespace game {

// Scene objects made from one template, kept deactivated while idle and handed out oldest first. The pool
// owns its idle objects only; handed-out objects belong to their user until released.
class ObjectPool {
public:
    // Prepares each handed-out object, given the template to imitate.
    using PoolInitializer = std::function<void(engine::GameObject& self, const engine::Template& mimic)>;

    // Gives the object the template's local scale and, as a root, its rotation back.
    static void ScaleAndRotationReset(engine::GameObject& self, const engine::Template& mimic);
    static void NoOpReset(engine::GameObject& self, const engine::Template& mimic);

    // A missing template throws std::invalid_argument: the pool could never make an object.
    ObjectPool(std::shared_ptr<const engine::Template> source, PoolInitializer initializer);

    // An idle object, activated and initialized; a new one when none is idle.
    engine::GameObject& Acquire();
    // Deactivates the object, detaches it from its parent and queues it last. A missing or destroyed
    // object, or one already idle here, is ignored.
    void Release(engine::GameObject* item);
    void Release(engine::GameObject& item) { Release(&item); }
    void Release(const engine::Ref<engine::GameObject>& item) { Release(item.Get()); }
    // Replaces the idle objects with count new ones.
    void Fill(int count);
    // The same spread over frames: one frame's wait after every yieldEvery objects made.
    engine::Routine Fill(int count, int yieldEvery);
    // Destroys every idle object.
    void Clear();
    // Idle objects.
    int Count() const { return static_cast<int>(pool.size()); }

    // The object named "Pool", made when none exists.
    static engine::Transform& poolParent();

private:
    struct Idle {
        const engine::GameObject* key;
        engine::Ref<engine::GameObject> object;
    };

    engine::GameObject& Make() const;
    engine::GameObject& MakeUnpooled() const;
    void ReportSelfDestroyingCopy() const;
    void Enqueue(engine::GameObject& item);

    std::list<Idle> pool;
    std::unordered_map<const engine::GameObject*, std::list<Idle>::iterator> idleIndex;
    std::shared_ptr<const engine::Template> defaultMimic;
    PoolInitializer initializer;
};

} // namespace game
