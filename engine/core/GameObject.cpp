#include "engine/core/GameObject.h"

#include "engine/core/App.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Engine.h"

namespace engine {

GameObject& GameObject::Create(std::string name) {
    return detail::CurrentEngine().world.CreateObject(std::move(name), nullptr);
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return detail::CurrentEngine().world.CreateObject(std::move(name), parent);
}

GameObject::GameObject(Key, App& app, std::string name) : app_(&app), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    detail::EngineOf(*app_).world.SetActive(*this, active);
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    detail::EngineOf(*app_).world.Attach(*this, std::move(component));
}

void GameObject::ReplaceTransform(std::shared_ptr<Transform> replacement) {
    detail::EngineOf(*app_).world.ReplaceTransform(*this, std::move(replacement));
}

void GameObject::VisitDown(bool includeInactive, FunctionRef<bool(Component&)> visit) const {
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    struct Walker {
        bool includeInactive;
        FunctionRef<bool(Component&)>& visit;
        bool Walk(const GameObject& object) const {
            if (!includeInactive && !object.activeInHierarchy()) {
                return false;
            }
            for (std::size_t i = 0; i < object.componentCount(); ++i) {
                if (visit(object.GetComponentAt(i))) {
                    return true;
                }
            }
            for (const Transform* child : object.transform().children()) {
                if (Walk(child->gameObject())) {
                    return true;
                }
            }
            return false;
        }
    };
    Walker{includeInactive, visit}.Walk(*this);
}

void GameObject::VisitUp(bool includeInactive, FunctionRef<bool(Component&)> visit) const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
        const GameObject& object = t->gameObject();
        if (!includeInactive && !object.activeInHierarchy_) {
            continue;
        }
        for (const auto& component : object.components_) {
            if (visit(*component)) {
                return;
            }
        }
    }
}

void GameObject::VisitAll(bool includeInactive, FunctionRef<bool(Component&)> visit) {
    detail::Engine* engine = detail::CurrentEngineOrNull();
    if (engine == nullptr) {
        return;
    }
    engine->world.VisitObjects([&](GameObject& object) {
        if (!includeInactive && !object.activeInHierarchy_) {
            return false;
        }
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            if (visit(*object.components_[i])) {
                return true;
            }
        }
        return false;
    });
}

GameObject* GameObject::Find(std::string_view name) {
    detail::Engine* engine = detail::CurrentEngineOrNull();
    GameObject* found = nullptr;
    if (engine != nullptr) {
        engine->world.VisitObjects([&](GameObject& object) {
            if (object.activeInHierarchy_ && object.name_ == name) {
                found = &object;
                return true;
            }
            return false;
        });
    }
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    detail::Engine* engine = detail::CurrentEngineOrNull();
    GameObject* found = nullptr;
    if (engine != nullptr) {
        engine->world.VisitObjects([&](GameObject& object) {
            if (object.activeInHierarchy_ && object.tag_ == tag) {
                found = &object;
                return true;
            }
            return false;
        });
    }
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    if (detail::Engine* engine = detail::CurrentEngineOrNull()) {
        engine->world.VisitObjects([&](GameObject& object) {
            if (object.activeInHierarchy_ && object.tag_ == tag) {
                found.push_back(&object);
            }
            return false;
        });
    }
    return found;
}

namespace {
detail::World& WorldOf(const GameObject& object) {
    return detail::EngineOf(object.app()).world;
}
} // namespace

void Destroy(GameObject& object) {
    WorldOf(object).RequestDestroy(object);
}
void Destroy(Component& component) {
    WorldOf(component.gameObject()).RequestDestroy(component);
}
void Destroy(GameObject* object) {
    if (object != nullptr) {
        Destroy(*object);
    }
}
void Destroy(Component* component) {
    if (component != nullptr) {
        Destroy(*component);
    }
}
void DestroyImmediate(GameObject& object) {
    WorldOf(object).DestroyNow(object);
}
void DestroyImmediate(Component& component) {
    WorldOf(component.gameObject()).DestroyNow(component);
}
void DestroyImmediate(GameObject* object) {
    if (object != nullptr) {
        DestroyImmediate(*object);
    }
}
void DestroyImmediate(Component* component) {
    if (component != nullptr) {
        DestroyImmediate(*component);
    }
}

} // namespace engine
