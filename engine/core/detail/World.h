#pragma once

// The engine's own bookkeeping: the game and the front ends go through the public engine headers.
#ifndef BLOCKCLIMB_ENGINE_INTERNALS
#error "engine/core/detail is internal to the engine; include the public engine headers instead"
#endif

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/detail/OrderedComponents.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class App;
class Scene;
class Transform;
} // namespace engine

namespace engine::detail {

class Engine;

// Every object of an app and the life cycle of its components: creation, activation, the start queue,
// the per-frame lists and destruction.
class World {
public:
    World(App& app, Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject& CreateObject(std::string name, Transform* parent);
    void Attach(GameObject& object, std::shared_ptr<Component> component);
    void ReplaceTransform(GameObject& object, std::shared_ptr<Transform> replacement);

    void SetActive(GameObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void Reparent(Transform& child, Transform* parent, bool worldPositionStays);
    void MoveToScene(GameObject& root, Scene& scene);

    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void RunPendingDestroys();
    // Destroys every object of a scene (or all of them when scene is null).
    void DestroyScene(const Scene* scene);

    // While a construction is open, Awake and OnEnable wait; the outermost close runs them in order.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();
    // While Instantiate makes a root, destroying it at once is put off to the end of the frame, so the
    // reference Instantiate hands back stays valid (a copy may destroy itself in its Awake).
    void BeginMaking(GameObject& root) { making_.push_back(&root); }
    void EndMaking() { making_.pop_back(); }

    void RunPendingStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void NotifyPause(bool paused);
    void Compact();

    // Objects in creation order (holes skipped).
    template <class Visit> bool VisitObjects(Visit visit) const {
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            if (GameObject* object = objects_[i].get()) {
                if (visit(*object)) {
                    return true;
                }
            }
        }
        return false;
    }
    std::size_t objectCount() const { return objects_.size() - holes_; }
    std::size_t updateCount() const { return updates_.size(); }

private:
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
    };

    void Register(Component& component, const std::shared_ptr<Component>& owner, GameObject& object);
    void Activate(Component& component);
    void RunActivation(Component& component);
    void Deactivate(Component& component);
    void BecameLive(Component& component);
    void QueueStart(Component& component);
    void AddToLists(Component& component);
    void RemoveFromLists(Component& component);
    void RefreshActive(GameObject& object);
    void MarkActive(GameObject& object, bool active);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void CollectTree(GameObject& object, std::vector<GameObject*>& out);
    void DestroyTree(GameObject& root);
    void DestroyComponent(Component& component);
    // Destroys asked for at once from a hook of a destroy or (de)activation walk run when the outermost
    // walk is over: the walk still holds the objects it visits.
    void Hold(GameObject* object, Component* component);
    void RunHeld();
    struct Walk {
        explicit Walk(World& w) : world(w) { ++world.walkDepth_; }
        ~Walk() {
            if (--world.walkDepth_ == 0) {
                world.RunHeld();
            }
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        World& world;
    };
    void SetSceneOfTree(GameObject& object, Scene* scene);
    bool ParentIsActive(const GameObject& object) const;

    App& app_;
    Engine& engine_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::size_t holes_ = 0;
    std::uint64_t nextOrder_ = 1;
    OrderedComponents fixedUpdates_;
    OrderedComponents updates_;
    OrderedComponents lateUpdates_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> activationQueue_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<GameObject*> changingActive_;
    std::vector<GameObject*> making_;
    std::vector<PendingDestroy> held_;
    int walkDepth_ = 0;
    int constructionDepth_ = 0;
};

} // namespace engine::detail
