#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine {

// Calls `call(handler)` on every active, enabled component of the object that implements Handler; true
// when there was one. The handlers are gathered first, so a handler may change the object.
template <class Handler, class Call> bool ExecuteOn(GameObject& object, Call&& call) {
    std::vector<Ref<Component>> handlers;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (dynamic_cast<Handler*>(&component) != nullptr && component.isActiveAndEnabled()) {
            handlers.emplace_back(component);
        }
    }
    for (const Ref<Component>& handler : handlers) {
        if (Component* component = handler.Get(); component != nullptr && component->isActiveAndEnabled()) {
            call(*dynamic_cast<Handler*>(component));
        }
    }
    return !handlers.empty();
}

// Whether the object has an active, enabled handler of that kind.
template <class Handler> bool HasHandler(const GameObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (dynamic_cast<Handler*>(&component) != nullptr && component.isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The object itself or the nearest parent that has a handler of that kind; null when none does.
template <class Handler> GameObject* FindHandlerUpwards(GameObject* object) {
    for (Transform* at = object != nullptr ? &object->transform() : nullptr; at != nullptr;
         at = at->parent()) {
        if (HasHandler<Handler>(at->gameObject())) {
            return &at->gameObject();
        }
    }
    return nullptr;
}

// Delivers to the nearest object at or above `object` that has a handler; returns that object, which reads
// null when there was none or the handler destroyed it.
template <class Handler, class Call> Ref<GameObject> ExecuteUpwards(GameObject* object, Call&& call) {
    const Ref<GameObject> target = FindHandlerUpwards<Handler>(object);
    if (GameObject* found = target.Get()) {
        ExecuteOn<Handler>(*found, call);
    }
    return target;
}

// A named message sent up through an object's parents: every component of the object and of each parent
// that implements Receiver gets it (no receiver is needed). Receivers are gathered before any is called.
template <class Receiver, class Call> void SendMessageUpwards(GameObject& object, Call&& call) {
    std::vector<Ref<Component>> receivers;
    for (Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        GameObject& holder = at->gameObject();
        for (std::size_t i = 0; i < holder.componentCount(); ++i) {
            Component& component = holder.GetComponentAt(i);
            if (dynamic_cast<Receiver*>(&component) != nullptr && component.isActiveAndEnabled()) {
                receivers.emplace_back(component);
            }
        }
    }
    for (const Ref<Component>& receiver : receivers) {
        if (Component* component = receiver.Get(); component != nullptr && component->isActiveAndEnabled()) {
            call(*dynamic_cast<Receiver*>(component));
        }
    }
}

} // namespace engine
