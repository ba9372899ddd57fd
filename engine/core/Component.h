#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider2D; // engine/physics
class GameObject;
class Transform;

namespace detail {
class World;
class OrderedComponents;
class RoutineScheduler;
} // namespace detail

// A piece of behaviour on a GameObject. The engine calls the hooks:
// - Awake: when the component first lives in an active hierarchy (at AddComponent, at the end of a scene
//   build or an Instantiate, or when its object is first activated), even if the component is disabled;
// - OnEnable / OnDisable: when it starts and stops being active and enabled;
// - Start: once, before its first Update (at the next frame's start step at the latest);
// - FixedUpdate (each physics step), Update, LateUpdate: every frame in creation order while active and
//   enabled;
// - OnDestroy: when it is freed (after OnDisable), if it was ever awake;
// - OnApplicationPause and the trigger notices of the physics.
// Overrides may be public or private. Never call the base versions of Update, LateUpdate or FixedUpdate:
// the engine reads that call as "this component has none" and stops calling it.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // The owning object; valid from Awake on (not inside the constructor).
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Destroy was asked for this component, its object or an ancestor: it goes at the end of the frame.
    bool destroyRequested() const;

    // Lookups from this component's object (defined in GameObject.h, which this header includes).
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Runs the routine's body at once up to its first wait. Refused (empty handle, warning) while the
    // object is inactive. The routine stops when this component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    // The same for a body that works on another object (a runner's routine for a mission, a profile): it
    // also stops, before its next step, once that object has died. Pass that object's LifeToken().
    RoutineHandle StartRoutine(Routine routine, std::weak_ptr<const void> bodyLife);
    // Stops one routine of this component; a stopped routine never resumes. Safe from inside the routine
    // itself (it ends at its next wait) and for handles that already ended.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Repeating timed calls on engine-scaled time: `step` runs after `time` seconds (at once for 0), then
    // every `repeatRate` seconds, at most once a frame (at the frame's animation step), until cancelled or
    // this component is destroyed; while its object is inactive the calls wait. A rate that is not above
    // 0 is refused with an error. StopAllRoutines leaves them alone.
    void InvokeRepeating(std::string name, std::function<void()> step, float time, float repeatRate);
    // Every repeating call of this component, or those of one name.
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    // A copy of this component for a copy of its object (Instantiate of a live object), not yet attached;
    // null for a component that cannot be copied, which the copy leaves out. A class that offers one
    // overrides it with its own type (a copy of a derived type through a base's Clone is refused).
    virtual std::shared_ptr<Component> Clone() const { return nullptr; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { missingHooks_ |= kFixedUpdateBit; }
    virtual void Update() { missingHooks_ |= kUpdateBit; }
    virtual void LateUpdate() { missingHooks_ |= kLateUpdateBit; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }

protected:
    // For Clone: the settings (the enabled flag) come along; the engine's bookkeeping starts afresh.
    Component(const Component& other) : Object(), enabled_(other.enabled_) {}

private:
    friend class detail::World;
    friend class detail::OrderedComponents;
    friend class detail::RoutineScheduler;
    friend class GameObject;

    static constexpr std::uint8_t kUpdateBit = 1;
    static constexpr std::uint8_t kLateUpdateBit = 2;
    static constexpr std::uint8_t kFixedUpdateBit = 4;

    GameObject* gameObject_ = nullptr;
    std::uint64_t order_ = 0;        // creation order across the app
    std::uint32_t routineCount_ = 0; // routines this component owns
    std::uint8_t missingHooks_ = 0;  // learned: per-frame hooks this type does not have
    std::uint8_t listed_ = 0;        // per-frame lists it is in
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false; // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool activationQueued_ = false;
    bool destroyRequested_ = false;
    bool dying_ = false;
    bool isTransform_ = false;
};

} // namespace engine

#include "engine/core/GameObject.h"
