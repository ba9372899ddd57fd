#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Engine.h"

#include <exception>
#include <typeinfo>

namespace engine {
namespace {

// The components of one object, each through its Clone. A component without one (or whose Clone would
// change its kind) is left out, and the copy goes on without it.
void CopyComponents(const GameObject& original, GameObject& copy, detail::World& world) {
    for (std::size_t i = 0; i < original.componentCount(); ++i) {
        const Component& component = original.GetComponentAt(i);
        if (dynamic_cast<const Transform*>(&component) != nullptr) {
            continue;
        }
        std::shared_ptr<Component> clone = component.Clone();
        const Component* made = clone.get();
        if (made == nullptr || typeid(*made) != typeid(component)) {
            Log::Write(LogLevel::Debug,
                       Format("The copy of '{0}' leaves out its {1}: it has no copy of its own",
                              original.name(), typeid(component).name()));
            continue;
        }
        world.Attach(copy, std::move(clone));
    }
}

// The original's values, components and children onto a made object, depth first.
void CopyInto(const GameObject& original, GameObject& copy, detail::World& world) {
    original.transform().CopyValuesTo(copy);
    copy.SetTag(original.tag());
    copy.SetLayer(original.layer());
    if (!original.activeSelf()) {
        copy.SetActive(false);
    }
    CopyComponents(original, copy, world);
    for (const Transform* child : original.transform().children()) {
        GameObject& made = world.CreateObject(child->gameObject().name(), &copy.transform());
        CopyInto(child->gameObject(), made, world);
    }
}

} // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    detail::World& world = detail::CurrentEngine().world;
    world.BeginConstruction();
    GameObject& root = world.CreateObject(original.name() + "(Clone)", nullptr);
    try {
        CopyInto(original, root, world);
        if (parent != nullptr) {
            root.transform().SetParent(parent, false);
        }
    } catch (...) {
        // Construction closes on every path; a half-made copy does not stay.
        world.EndConstruction();
        DestroyImmediate(root);
        throw;
    }
    world.EndConstruction();
    return root;
}

} // namespace engine
