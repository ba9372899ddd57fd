#pragma once

#include "engine/core/Component.h"
#include "engine/core/FunctionRef.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class App;
class Scene;
class Transform;

// An object of a scene: a name, a tag, a layer, an active flag, a Transform and its components. The scene
// (through the app) owns it; hold a Ref<GameObject> across frames.
class GameObject final : public Object {
    struct Key {
        explicit Key() = default;
    };

public:
    // Makes an object in the scene being built or else the active scene of the current app. With a parent
    // it sits at the parent's origin.
    static GameObject& Create(std::string name = "GameObject");
    static GameObject& Create(std::string name, Transform* parent);

    GameObject(Key, App& app, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake (first time) and OnEnable down the hierarchy; deactivating runs OnDisable and
    // stops the routines of every component below.
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    App& app() const { return *app_; }
    // Destroy was asked for; the object goes at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    // Adds a component; Awake (and OnEnable) run at once when the object is active, unless a scene build or
    // an Instantiate is under way, which runs them when it ends. A type derived from Transform replaces the
    // object's Transform, keeping its values, parent and children.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& added = *component;
        if constexpr (std::is_base_of_v<Transform, T>) {
            ReplaceTransform(std::move(component));
        } else {
            Attach(std::move(component));
        }
        return added;
    }

    template <class T> T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* found = dynamic_cast<T*>(c.get())) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // This object first, then its descendants depth first in child order; inactive objects only on request.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDown(includeInactive, [&](Component& c) { return (found = dynamic_cast<T*>(&c)) != nullptr; });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitDown(includeInactive, [&](Component& c) { return Collect(found, c); });
        return found;
    }
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        T* found = nullptr;
        VisitUp(includeInactive, [&](Component& c) { return (found = dynamic_cast<T*>(&c)) != nullptr; });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitUp(includeInactive, [&](Component& c) { return Collect(found, c); });
        return found;
    }

    std::size_t componentCount() const { return components_.size(); }
    Component& GetComponentAt(std::size_t index) const { return *components_.at(index); }

    // Searches every loaded scene (the kept-alive objects too) in creation order.
    static GameObject* Find(std::string_view name); // active objects only
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T> static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitAll(includeInactive, [&](Component& c) { return (found = dynamic_cast<T*>(&c)) != nullptr; });
        return found;
    }
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> found;
        VisitAll(includeInactive, [&](Component& c) { return Collect(found, c); });
        return found;
    }

    // Visitors behind the lookups; a visitor answers true to stop.
    void VisitDown(bool includeInactive, FunctionRef<bool(Component&)> visit) const;
    void VisitUp(bool includeInactive, FunctionRef<bool(Component&)> visit) const;
    static void VisitAll(bool includeInactive, FunctionRef<bool(Component&)> visit);

private:
    friend class detail::World;
    friend class Transform;

    template <class T> static bool Collect(std::vector<T*>& found, Component& c) {
        if (auto* typed = dynamic_cast<T*>(&c)) {
            found.push_back(typed);
        }
        return false;
    }
    void Attach(std::shared_ptr<Component> component);
    void ReplaceTransform(std::shared_ptr<Transform> replacement);

    App* app_;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::size_t registryIndex_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool dying_ = false;
};

// Destroys at the end of the frame: OnDisable, then OnDestroy, then the memory goes (children with their
// parent). Null is ignored. A Transform cannot be removed on its own.
void Destroy(GameObject& object);
void Destroy(Component& component);
void Destroy(GameObject* object);
void Destroy(Component* component);
// The same at once.
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

template <class T> void Destroy(const Ref<T>& target) {
    if (T* p = target.Get()) {
        Destroy(*p);
    }
}

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return gameObject_->GetComponentsInParent<T>(includeInactive);
}

} // namespace engine
