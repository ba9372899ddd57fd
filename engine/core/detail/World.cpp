/*
 * Owns the game objects and drives their components through Awake, OnEnable, Start, the update
 * lists, OnDisable and OnDestroy. Activation reaches a component through Activate, which queues it
 * during construction and otherwise runs its hooks at once; Start follows in RunPendingStarts, and
 * after it the component joins the update lists. Hooks may create, disable or destroy nearly
 * anything, so loops go by index or over Refs, and flags are set before the hook they belong to.
 * Destruction is either queued until RunPendingDestroys or immediate, but held back while
 * walkDepth_ is above zero.
 */
#include "engine/core/detail/World.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Engine.h"

#include <algorithm>

namespace engine::detail {

namespace {

// Runs one hook; an exception is logged and the engine carries on.
template <class Hook>
void Guarded(const char* name, Component& component, const std::weak_ptr<const void>& life, Hook hook) {
    try {
        hook();
    } catch (...) {
        // The hook may have destroyed its own component before it threw, so the life token decides
        // whether the component can still be passed on.
        ReportHookFailure(name, life.expired() ? nullptr : &component);
    }
}

} // namespace

World::World(App& app, Engine& engine)
    : app_(app), engine_(engine), fixedUpdates_(Component::kFixedUpdateBit), updates_(Component::kUpdateBit),
      lateUpdates_(Component::kLateUpdateBit) {}

World::~World() = default;

// ---- creation ----

void World::Register(Component& component, const std::shared_ptr<Component>& owner, GameObject& object) {
    component.gameObject_ = &object;
    component.order_ = nextOrder_++;
    // The token shares the owner's control block, so it expires with the component. Hooks are
    // followed by a check of it wherever the component is used again.
    component.life_ = std::shared_ptr<const void>(owner);
}

// The new object starts in the active scene, and Reparent moves it to the parent's scene if there
// is one. Its Transform is the first entry of components_, a place that ReplaceTransform depends
// on.
GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(GameObject::Key{}, app_, std::move(name));
    object->life_ = std::shared_ptr<const void>(object);
    // The index lets DestroyTree find the owning entry without a search; Compact keeps it up to
    // date.
    object->registryIndex_ = objects_.size();
    object->scene_ = &engine_.scenes.active();
    objects_.push_back(object);

    auto transform = std::make_shared<Transform>();
    transform->isTransform_ = true;
    Register(*transform, transform, *object);
    object->transform_ = transform.get();
    object->components_.push_back(std::move(transform));
    if (parent != nullptr) {
        Reparent(*object->transform_, parent, false);
    }
    return *object;
}

void World::Attach(GameObject& object, std::shared_ptr<Component> component) {
    // The reference is taken before the pointer is moved away, and it stays valid because the
    // object now owns the component.
    Component& added = *component;
    Register(added, component, object);
    object.components_.push_back(std::move(component));
    if (object.activeInHierarchy_ && !object.dying_) {
        Activate(added);
    }
}

// The replacement takes over the local pose, the parent and the children, and every pointer to the
// old Transform is redirected before that one is freed.
void World::ReplaceTransform(GameObject& object, std::shared_ptr<Transform> replacement) {
    Transform& old = *object.transform_;
    Transform& fresh = *replacement;
    fresh.isTransform_ = true;
    Register(fresh, replacement, object);
    fresh.localPosition_ = old.localPosition_;
    fresh.localEuler_ = old.localEuler_;
    fresh.localScale_ = old.localScale_;
    fresh.parent_ = old.parent_;
    fresh.children_ = std::move(old.children_);
    old.children_.clear();
    old.parent_ = nullptr;
    for (Transform* child : fresh.children_) {
        child->parent_ = &fresh;
    }
    if (fresh.parent_ != nullptr) {
        // Swapped in place so that the object keeps its position among its siblings.
        std::replace(fresh.parent_->children_.begin(), fresh.parent_->children_.end(), &old, &fresh);
    }
    object.transform_ = &fresh;
    // The old transform goes at once: a Ref to it reads null, as after any removal.
    std::shared_ptr<Component> previous = std::move(object.components_.front());
    object.components_.front() = std::move(replacement);
    previous.reset();
}

// ---- activation ----

bool World::ParentIsActive(const GameObject& object) const {
    const Transform* parent = object.transform_->parent_;
    // A root has no parent to hold it back, so it counts as having an active one.
    return parent == nullptr || parent->gameObject_->activeInHierarchy_;
}

void World::Activate(Component& component) {
    if (component.isTransform_) {
        return;
    }
    // While a scene is being built, hooks wait until all of it exists. The flag keeps a component
    // that is activated twice from being queued twice.
    if (constructionDepth_ > 0) {
        if (!component.activationQueued_) {
            component.activationQueued_ = true;
            activationQueue_.emplace_back(component);
        }
        return;
    }
    RunActivation(component);
}

void World::RunActivation(Component& component) {
    GameObject& object = *component.gameObject_;
    // Checked here and not just in Activate, because a queued component may have been switched off
    // or marked as dying since it was queued.
    if (!object.activeInHierarchy_ || object.dying_ || component.dying_) {
        return;
    }
    const auto life = component.LifeToken();
    // Awake runs once, and also for a disabled component as long as its object is active. Such a
    // component gets its OnEnable later, through SetEnabled.
    if (!component.awake_) {
        component.awake_ = true;
        Guarded("Awake", component, life, [&] { component.Awake(); });
        if (life.expired()) {
            return;
        }
    }
    // All conditions are read again, since Awake may have disabled the component or deactivated
    // its object.
    if (component.enabled_ && !component.live_ && object.activeInHierarchy_ && !component.dying_) {
        // Set before the hook, so that a component which disables itself in OnEnable goes through
        // Deactivate and gets the matching OnDisable.
        component.live_ = true;
        Guarded("OnEnable", component, life, [&] { component.OnEnable(); });
        if (life.expired()) {
            return;
        }
        BecameLive(component);
    }
}

void World::BecameLive(Component& component) {
    if (!component.live_) {
        return; // OnEnable turned it off again
    }
    // The first time, the component has to pass through Start before it is updated. When it is
    // enabled again later, it goes straight back to the lists.
    if (component.started_) {
        AddToLists(component);
    } else {
        QueueStart(component);
    }
}

void World::Deactivate(Component& component) {
    if (!component.live_) {
        return;
    }
    // Cleared before the hook, so a nested call returns early and each OnEnable is paired with one
    // OnDisable.
    component.live_ = false;
    RemoveFromLists(component);
    Guarded("OnDisable", component, component.LifeToken(), [&] { component.OnDisable(); });
}

void World::QueueStart(Component& component) {
    // A component switched off and on again before its Start keeps its single place in the queue.
    if (component.started_ || component.startQueued_) {
        return;
    }
    component.startQueued_ = true;
    startQueue_.emplace_back(component);
}

void World::AddToLists(Component& component) {
    fixedUpdates_.Add(component);
    updates_.Add(component);
    lateUpdates_.Add(component);
}

void World::RemoveFromLists(Component& component) {
    fixedUpdates_.Remove(component);
    updates_.Remove(component);
    lateUpdates_.Remove(component);
}

void World::EndConstruction() {
    // Constructions can nest: going from 2 to 1 does nothing, and going from 1 to 0 runs the
    // queue. A call without an open construction is ignored.
    if (constructionDepth_ == 0 || --constructionDepth_ > 0) {
        return;
    }
    // Moved out first, because a hook may open a construction of its own and fill activationQueue_
    // again. Refs to components destroyed meanwhile read null and are skipped.
    std::vector<Ref<Component>> queue = std::move(activationQueue_);
    activationQueue_.clear();
    for (const Ref<Component>& entry : queue) {
        if (Component* component = entry.Get()) {
            component->activationQueued_ = false;
            RunActivation(*component);
        }
    }
}

void World::SetEnabled(Component& component, bool enabled) {
    if (component.isTransform_ || component.enabled_ == enabled) {
        return;
    }
    // The wish is stored even when the object is inactive; RunActivation reads it once the object
    // becomes active.
    component.enabled_ = enabled;
    if (enabled) {
        if (component.gameObject_->activeInHierarchy_ && !component.gameObject_->dying_) {
            Activate(component);
        }
        return;
    }
    Deactivate(component);
}

// Flags for the whole tree change before any hook runs, so a hook sees its relatives in their new
// state.
void World::MarkActive(GameObject& object, bool active) {
    object.activeInHierarchy_ = active;
    for (Transform* child : object.transform_->children_) {
        GameObject& childObject = *child->gameObject_;
        // Turning on stops at children that are switched off themselves, and turning off skips
        // branches that are already inactive.
        if (active ? childObject.activeSelf_ : childObject.activeInHierarchy_) {
            MarkActive(childObject, active);
        }
    }
}

void World::ActivateTree(GameObject& object) {
    // Tested at each level because a hook run earlier in the walk may have deactivated this branch
    // again.
    if (!object.activeInHierarchy_) {
        return;
    }
    // Walked by index, since a hook may add components or children and move the vectors.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Activate(*object.components_[i]);
    }
    for (std::size_t i = 0; i < object.transform_->children_.size(); ++i) {
        ActivateTree(*object.transform_->children_[i]->gameObject_);
    }
}

void World::DeactivateTree(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        Deactivate(component);
        // Routines stop when the object is deactivated, also those of disabled components.
        // Disabling a component through SetEnabled leaves its routines running.
        engine_.routines.StopAllOf(component);
    }
    for (std::size_t i = 0; i < object.transform_->children_.size(); ++i) {
        DeactivateTree(*object.transform_->children_[i]->gameObject_);
    }
}

void World::RefreshActive(GameObject& object) {
    // With activeSelf_ on under an inactive parent this is false, so nothing happens until the
    // parent is activated and MarkActive reaches the child.
    const bool active = object.activeSelf_ && ParentIsActive(object) && !object.dying_;
    if (active == object.activeInHierarchy_) {
        return;
    }
    const Walk walk(*this);
    // Remembered while the hooks run, so SetActive can refuse to flip this same object halfway
    // through its own change.
    changingActive_.push_back(&object);
    MarkActive(object, active);
    if (active) {
        ActivateTree(object);
    } else {
        DeactivateTree(object);
    }
    changingActive_.pop_back();
}

void World::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) {
        return;
    }
    if (std::find(changingActive_.begin(), changingActive_.end(), &object) != changingActive_.end()) {
        Log::Warning(Format("'{0}' is already being activated or deactivated", object.name_));
        return;
    }
    object.activeSelf_ = active;
    RefreshActive(object);
}

// ---- hierarchy ----

void World::SetSceneOfTree(GameObject& object, Scene* scene) {
    // Each object stores its own scene, so the whole tree is rewritten, not just its root.
    object.scene_ = scene;
    for (Transform* child : object.transform_->children_) {
        SetSceneOfTree(*child->gameObject_, scene);
    }
}

void World::MoveToScene(GameObject& root, Scene& scene) {
    SetSceneOfTree(root, &scene);
}

void World::Reparent(Transform& child, Transform* parent, bool worldPositionStays) {
    if (parent == child.parent_) {
        return;
    }
    GameObject& object = *child.gameObject_;
    // Without this check the parent links could form a ring, and the recursive walks over children
    // would not end.
    if (parent != nullptr && (parent == &child || parent->IsChildOf(child))) {
        Log::Warning(Format("'{0}' can't become a child of its own descendant", object.name_));
        return;
    }
    if (object.dying_ || (parent != nullptr && parent->gameObject_->dying_)) {
        Log::Warning(
            Format("'{0}' can't change parent while it or its parent is being destroyed", object.name_));
        return;
    }
    // World values are read before the links change, because afterwards they would be worked out
    // from the new parent.
    const Vector3 position = child.position();
    const Vector3 euler = child.eulerAngles();
    const Vector3 scale = child.lossyScale();

    if (Transform* old = child.parent_) {
        std::erase(old->children_, &child);
    }
    child.parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(&child);
        // The subtree follows its new parent into that scene. An object that is detached keeps the
        // scene it had.
        SetSceneOfTree(object, parent->gameObject_->scene_);
    }
    if (worldPositionStays) {
        child.SetPosition(position);
        child.SetEulerAngles(euler);
        const Vector3 parentScale = parent != nullptr ? parent->lossyScale() : Vector3::One();
        // A world scale of 3 under a parent scale of 2 gives a local 1.5. Where the parent's scale
        // is 0 on an axis, the world value is used as it is.
        auto divide = [](float value, float by) { return by == 0 ? value : value / by; };
        child.localScale_ = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                             divide(scale.z, parentScale.z)};
    }
    // The new parent may differ in activity from the old one, so moving an object can run its
    // enable or disable hooks.
    RefreshActive(object);
}

// ---- destruction ----

void World::RequestDestroy(GameObject& object) {
    if (object.destroyRequested_ || object.dying_) {
        return;
    }
    // The flag makes repeated requests harmless. The object stays fully usable until
    // RunPendingDestroys gets to it.
    object.destroyRequested_ = true;
    pendingDestroys_.push_back({Ref<GameObject>(object), {}});
}

void World::RequestDestroy(Component& component) {
    if (component.isTransform_) {
        Log::Error(
            Format("A Transform can't be removed; destroy '{0}' instead", component.gameObject_->name_));
        return;
    }
    if (component.destroyRequested_ || component.dying_) {
        return;
    }
    component.destroyRequested_ = true;
    pendingDestroys_.push_back({{}, Ref<Component>(component)});
}

void World::CollectTree(GameObject& object, std::vector<GameObject*>& out) {
    // Parents come before their children in the result, and DestroyTree frees memory in the
    // reverse order.
    out.push_back(&object);
    for (Transform* child : object.transform_->children_) {
        CollectTree(*child->gameObject_, out);
    }
}

void World::Hold(GameObject* object, Component* component) {
    PendingDestroy entry;
    if (object != nullptr) {
        entry.object = Ref<GameObject>(object);
    } else {
        entry.component = Ref<Component>(component);
    }
    held_.push_back(std::move(entry));
}

// Must be called with walkDepth_ at zero; otherwise DestroyNow would hold every entry again and
// the loop would not end. It repeats because destroy hooks may lead to more held entries.
void World::RunHeld() {
    while (!held_.empty()) {
        const std::vector<PendingDestroy> held = std::move(held_);
        held_.clear();
        for (const PendingDestroy& entry : held) {
            if (GameObject* object = entry.object.Get()) {
                DestroyNow(*object);
            } else if (Component* component = entry.component.Get()) {
                DestroyNow(*component);
            }
        }
    }
}

void World::DestroyNow(GameObject& root) {
    if (root.dying_) {
        return;
    }
    // A root listed in making_ isn't destroyed on the spot; it is queued for RunPendingDestroys
    // instead.
    if (std::find(making_.begin(), making_.end(), &root) != making_.end()) {
        RequestDestroy(root);
        return;
    }
    // Some caller further up is walking objects or components, and freeing one now would leave it
    // with dangling references.
    if (walkDepth_ > 0) {
        Hold(&root, nullptr);
        return;
    }
    DestroyTree(root);
}

void World::DestroyTree(GameObject& root) {
    const Walk walk(*this);
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // The whole tree is marked before the first hook, so no hook can reparent into it, activate
    // parts of it or start a destruction inside it.
    for (GameObject* object : tree) {
        object->dying_ = true;
    }
    // Disable hooks of the whole tree, then destroy hooks, then the memory goes.
    for (GameObject* object : tree) {
        object->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component& component = *object->components_[i];
            // Set before OnDisable runs, which makes the scheduler refuse new routines from this
            // component.
            component.dying_ = true;
            Deactivate(component);
            engine_.routines.StopAllOf(component);
        }
    }
    for (GameObject* object : tree) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component& component = *object->components_[i];
            // OnDestroy is the counterpart of Awake: a component that never woke up doesn't get
            // it, and clearing the flag prevents a second call.
            if (component.awake_) {
                component.awake_ = false;
                Guarded("OnDestroy", component, component.LifeToken(), [&] { component.OnDestroy(); });
            }
            engine_.routines.StopAllOf(component);
        }
    }
    // Only the root has a parent outside the tree, so this is the one link to a surviving object
    // that must be cut.
    if (Transform* parent = root.transform_->parent_) {
        std::erase(parent->children_, root.transform_);
        root.transform_->parent_ = nullptr;
    }
    // Children are freed before their parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* object = *it;
        for (auto& component : object->components_) {
            RemoveFromLists(*component);
        }
        // Moved to a local first, so the object's own list is already empty while the component
        // destructors run.
        auto components = std::move(object->components_);
        object->components_.clear();
        components.clear();
        // The entry becomes a null hole, which leaves the registryIndex_ of the other objects
        // valid until Compact.
        std::shared_ptr<GameObject> owned = std::move(objects_[object->registryIndex_]);
        ++holes_;
        owned.reset();
    }
}

void World::DestroyNow(Component& component) {
    if (component.isTransform_) {
        Log::Error(
            Format("A Transform can't be removed; destroy '{0}' instead", component.gameObject_->name_));
        return;
    }
    if (component.dying_) {
        return;
    }
    if (walkDepth_ > 0) {
        Hold(nullptr, &component);
        return;
    }
    DestroyComponent(component);
}

void World::DestroyComponent(Component& component) {
    const Walk walk(*this);
    // Marked first, so that hooks which destroy the same component again, now or by request, have
    // no effect.
    component.dying_ = true;
    Deactivate(component);
    engine_.routines.StopAllOf(component);
    if (component.awake_) {
        component.awake_ = false;
        Guarded("OnDestroy", component, component.LifeToken(), [&] { component.OnDestroy(); });
    }
    engine_.routines.StopAllOf(component);
    RemoveFromLists(component);
    auto& components = component.gameObject_->components_;
    // Searched for after the hooks, because OnDestroy may have changed the list. The entry is
    // erased before the component is freed, so its destructor doesn't find it there.
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const std::shared_ptr<Component>& c) { return c.get() == &component; });
    if (it != components.end()) {
        std::shared_ptr<Component> owned = std::move(*it);
        components.erase(it);
        owned.reset();
    }
}

void World::RunPendingDestroys() {
    for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
        // Copied, because hooks may append requests and move the vector. Those new entries are
        // handled in this same loop, and targets that are already gone read null.
        const PendingDestroy entry = pendingDestroys_[i];
        if (GameObject* object = entry.object.Get()) {
            DestroyNow(*object);
        } else if (Component* component = entry.component.Get()) {
            DestroyNow(*component);
        }
    }
    pendingDestroys_.clear();
}

// Destroys the roots of one scene, or of every scene when given null; DestroyNow takes the
// children along. An ordinary unload uses two passes, the second finding no roots left.
void World::DestroyScene(const Scene* scene) {
    // Destroy hooks may make new objects in the dying scene; a few passes catch them.
    for (int pass = 0; pass < 8; ++pass) {
        // Refs, since a hook of one root may destroy another that is still in the list.
        std::vector<Ref<GameObject>> roots;
        VisitObjects([&](GameObject& object) {
            if ((scene == nullptr || object.scene_ == scene) && object.transform_->parent_ == nullptr) {
                roots.emplace_back(object);
            }
            return false;
        });
        if (roots.empty()) {
            return;
        }
        for (const Ref<GameObject>& root : roots) {
            if (GameObject* object = root.Get()) {
                DestroyNow(*object);
            }
        }
    }
    Log::Warning("Objects kept appearing while their scene was unloaded");
}

// ---- per-frame ----

void World::RunPendingStarts() {
    // Components that come alive during a Start are appended and get their own Start in this same
    // call.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* component = startQueue_[i].Get();
        if (component == nullptr) {
            continue;
        }
        // Cleared even if the component is skipped, so one that was disabled before its turn can
        // be queued again when it is enabled.
        component->startQueued_ = false;
        if (component->started_ || !component->live_) {
            continue;
        }
        component->started_ = true;
        const auto life = component->LifeToken();
        Guarded("Start", *component, life, [&] { component->Start(); });
        // Start may have destroyed or disabled its component, which then must not enter the update
        // lists.
        if (!life.expired() && component->live_) {
            AddToLists(*component);
        }
    }
    startQueue_.clear();
}

void World::RunFixedUpdates() {
    fixedUpdates_.Run("FixedUpdate", [](Component& c) { c.FixedUpdate(); });
}

void World::RunUpdates() {
    updates_.Run("Update", [](Component& c) { c.Update(); });
}

void World::RunLateUpdates() {
    lateUpdates_.Run("LateUpdate", [](Component& c) { c.LateUpdate(); });
}

void World::NotifyPause(bool paused) {
    // The live components are collected before any hook runs, because a hook may create or destroy
    // objects and change the registry being visited.
    std::vector<Ref<Component>> live;
    VisitObjects([&](GameObject& object) {
        if (object.activeInHierarchy_) {
            for (const auto& component : object.components_) {
                if (component->live_) {
                    live.emplace_back(*component);
                }
            }
        }
        return false;
    });
    for (const Ref<Component>& entry : live) {
        // Checked again, as an earlier hook in this loop may have destroyed or disabled the
        // component.
        if (Component* component = entry.Get(); component != nullptr && component->live_) {
            Guarded("OnApplicationPause", *component, component->LifeToken(),
                    [&] { component->OnApplicationPause(paused); });
        }
    }
}

void World::Compact() {
    if (holes_ == 0) {
        return;
    }
    std::size_t write = 0;
    for (auto& object : objects_) {
        if (object) {
            // DestroyTree indexes objects_ with this number, so it has to follow the move: [A,
            // null, C] becomes [A, C] and C goes from 2 to 1. Ahead of the first hole an object is
            // moved onto itself, which shared_ptr allows.
            object->registryIndex_ = write;
            objects_[write++] = std::move(object);
        }
    }
    objects_.resize(write);
    holes_ = 0;
}

} // namespace engine::detail
