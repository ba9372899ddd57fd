#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/TriggerTracker.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class App;
class Collider2D;
class Component;
class GameObject;
class Rigidbody2D;

// The 2D physics of one app: at every physics step the bodies move by their velocity, then the trigger
// notices of that step are delivered (exits first, then enters and stays, in the order of the colliders'
// creation). A collider that leaves the physics exits its contacts at once.
class PhysicsWorld {
public:
    explicit PhysicsWorld(App& app);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(float dt);
    int Raycast(const Vector2& origin, const Vector2& direction, float distance, int layerMask,
                std::span<RaycastHit2D> results) const;
    std::vector<RaycastHit2D> RaycastAll(const Vector2& origin, const Vector2& direction, float distance,
                                         int layerMask) const;

    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

    void Add(Collider2D& collider);
    // Takes the collider out of the physics and delivers the exits of its contacts.
    void Remove(Collider2D& collider);
    // The collider is being freed.
    void Forget(const Collider2D& collider);
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);

    std::size_t colliderCount() const { return colliders_.size(); }

private:
    struct Entry;
    std::vector<Entry> Snapshot() const;
    std::vector<ColliderPair> FindOverlaps() const;
    void Deliver(std::vector<TriggerNotice> notices);
    void DeliverOne(const TriggerNotice& notice);
    void Deliver(TriggerPhase phase, Collider2D& receiver, Collider2D& other);
    static void Notify(GameObject& object, TriggerPhase phase, Collider2D& other);

    App& app_;
    int hook_ = 0;
    bool queriesHitTriggers_ = true;
    TriggerTracker tracker_;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::unordered_map<std::uint64_t, Ref<Collider2D>> known_;
    // While notices are delivered, exits caused by a handler wait until the notice at hand has reached
    // both sides, so each side hears enter before exit.
    int delivering_ = 0;
    std::vector<TriggerNotice> deferred_;
};

} // namespace engine
