#include "game/framework/ObjectPool.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <stdexcept>

namespace game {

void ObjectPool::ScaleAndRotationReset(engine::GameObject& self, const engine::Template& mimic) {
    self.transform().SetLocalScale(mimic.localScale());
    self.transform().SetEulerAngles(mimic.localEulerAngles());
}

void ObjectPool::NoOpReset(engine::GameObject&, const engine::Template&) {}

ObjectPool::ObjectPool(std::shared_ptr<const engine::Template> source, PoolInitializer initializer_)
    : defaultMimic(std::move(source)), initializer(std::move(initializer_)) {
    if (!defaultMimic) {
        const char* message = "An object pool needs a template to make its objects";
        engine::Log::Error(message);
        throw std::invalid_argument(message);
    }
}

engine::GameObject& ObjectPool::Make() const {
    return engine::Instantiate(*defaultMimic);
}

engine::GameObject& ObjectPool::Acquire() {
    bool made = false;
    while (true) {
        if (pool.empty()) {
            if (made) {
                return MakeUnpooled(); // the fresh copy did not survive its release
            }
            made = true;
            engine::GameObject& fresh = Make();
            if (fresh.destroyRequested()) {
                ReportSelfDestroyingCopy();
                return fresh;
            }
            Release(fresh);
            continue;
        }
        const Idle head = pool.front();
        idleIndex.erase(head.key);
        pool.pop_front();
        engine::GameObject* object = head.object.Get();
        if (object == nullptr || object->destroyRequested()) {
            continue;
        }
        object->SetActive(true);
        if (initializer) {
            initializer(*object, *defaultMimic);
        }
        return *object;
    }
}

// Copies that destroy themselves while made or released would be made for ever; one is handed out as
// it is (it lives to the end of the frame at least).
void ObjectPool::ReportSelfDestroyingCopy() const {
    engine::Log::Error(engine::Format(
        "Copies of '{0}' destroy themselves while the pool makes or releases them; one is handed out as it is",
        defaultMimic->name()));
}

engine::GameObject& ObjectPool::MakeUnpooled() const {
    ReportSelfDestroyingCopy();
    return Make();
}

void ObjectPool::Release(engine::GameObject* item) {
    if (item == nullptr || !item->IsAlive() || item->destroyRequested()) {
        return;
    }
    const auto found = idleIndex.find(item);
    if (found != idleIndex.end()) {
        if (found->second->object) {
            engine::Log::Warning(engine::Format(
                "{0} is already idle in its pool; the second release is ignored", item->name()));
            return;
        }
        // A destroyed idle object whose address was reused.
        pool.erase(found->second);
        idleIndex.erase(found);
    }
    Enqueue(*item);
}

void ObjectPool::Enqueue(engine::GameObject& item) {
    // Queued before it is deactivated, so a release from its own disable hook finds it already idle.
    const engine::Ref<engine::GameObject> alive(item);
    pool.push_back(Idle{&item, alive});
    idleIndex[&item] = std::prev(pool.end());
    item.SetActive(false);
    // Its disable hook may have destroyed it.
    if (engine::GameObject* still = alive.Get()) {
        still->transform().SetParent(nullptr);
    }
}

void ObjectPool::Fill(int count) {
    Clear();
    for (int i = 0; i < count; ++i) {
        Release(Make());
    }
}

engine::Routine ObjectPool::Fill(int count, int yieldEvery) {
    Clear();
    for (int made = 1; made <= count; ++made) {
        Release(Make());
        if (yieldEvery > 0 && made % yieldEvery == 0) {
            co_await engine::NextFrame{};
        }
    }
}

void ObjectPool::Clear() {
    for (const Idle& idle : pool) {
        engine::Destroy(idle.object);
    }
    pool.clear();
    idleIndex.clear();
}

engine::Transform& ObjectPool::poolParent() {
    if (engine::GameObject* found = engine::GameObject::Find("Pool")) {
        return found->transform();
    }
    return engine::GameObject::Create("Pool").transform();
}

} // namespace game
