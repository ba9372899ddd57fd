#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string_view>
#include <vector>

namespace game {

// Helpers around routines and component lookups.
class EngineUtilities {
public:
    // Stops the routine on its owner when both still exist, and clears the caller's handle in any case.
    static void SafeStopRoutine(const engine::Ref<engine::Component>& owner, engine::RoutineHandle& handle);

    // The first T whose object carries the tag, or none: on the component's own object, on it and its
    // descendants, on it and its ancestors.
    template <class T>
    static T* GetComponentWithTag(const engine::Component& component, std::string_view tag) {
        return First(GetComponentsWithTag<T>(component, tag));
    }
    template <class T>
    static T* GetComponentInChildrenWithTag(const engine::Component& component, std::string_view tag) {
        return First(GetComponentsInChildrenWithTag<T>(component, tag));
    }
    template <class T>
    static T* GetComponentInParentWithTag(const engine::Component& component, std::string_view tag) {
        return First(GetComponentsInParentWithTag<T>(component, tag));
    }

    // All of them, in the engine's lookup order.
    template <class T>
    static std::vector<T*> GetComponentsWithTag(const engine::Component& component, std::string_view tag) {
        return Tagged(component.GetComponents<T>(), tag);
    }
    template <class T>
    static std::vector<T*> GetComponentsInChildrenWithTag(const engine::Component& component,
                                                          std::string_view tag) {
        return Tagged(component.GetComponentsInChildren<T>(), tag);
    }
    template <class T>
    static std::vector<T*> GetComponentsInParentWithTag(const engine::Component& component,
                                                        std::string_view tag) {
        return Tagged(component.GetComponentsInParent<T>(), tag);
    }

private:
    template <class T> static std::vector<T*> Tagged(std::vector<T*> found, std::string_view tag) {
        std::erase_if(found, [&](const T* c) { return !c->CompareTag(tag); });
        return found;
    }
    template <class T> static T* First(const std::vector<T*>& found) {
        return found.empty() ? nullptr : found.front();
    }
};

} // namespace game
