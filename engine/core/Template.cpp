#include "engine/core/Template.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Engine.h"

namespace engine {

Template::Template(std::string name, Builder builder)
    : name_(std::move(name)), builder_(std::move(builder)) {}

Template& Template::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    return *this;
}

Template& Template::SetLocalEulerAngles(const Vector3& degrees) {
    localEuler_ = degrees;
    return *this;
}

Template& Template::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    return *this;
}

Template& Template::SetActive(bool active) {
    activeSelf_ = active;
    return *this;
}

void Template::Build(GameObject& root) const {
    if (builder_) {
        builder_(root);
    }
}

namespace {

GameObject& Make(const Template& source, Transform* parent, const Vector3* position, const Vector3* euler) {
    detail::Engine& engine = detail::CurrentEngine();
    detail::World& world = engine.world;
    world.BeginConstruction();
    GameObject& root = world.CreateObject(source.name() + "(Clone)", nullptr);
    Transform& transform = root.transform();
    transform.SetLocalPosition(source.localPosition());
    transform.SetLocalEulerAngles(source.localEulerAngles());
    transform.SetLocalScale(source.localScale());
    if (!source.activeSelf()) {
        root.SetActive(false);
    }
    if (parent != nullptr) {
        transform.SetParent(parent, false);
    }
    if (position != nullptr) {
        transform.SetPosition(*position);
    }
    if (euler != nullptr) {
        transform.SetEulerAngles(*euler);
    }
    world.BeginMaking(root);
    try {
        source.Build(root);
    } catch (...) {
        // A half-built copy must not linger, and the construction must close, or nothing made later wakes.
        world.EndMaking();
        world.DestroyNow(root);
        world.EndConstruction();
        throw;
    }
    world.EndConstruction();
    world.EndMaking();
    return root;
}

} // namespace

GameObject& Instantiate(const Template& source, Transform* parent) {
    return Make(source, parent, nullptr, nullptr);
}

GameObject& Instantiate(const Template& source, const Vector3& position, const Vector3& eulerAngles,
                        Transform* parent) {
    return Make(source, parent, &position, &eulerAngles);
}

} // namespace engine
