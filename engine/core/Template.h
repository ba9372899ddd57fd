#pragma once

#include "engine/core/Vector.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// A named factory of an object tree (the engine's stand-in for stored object templates). The root's local
// position, rotation, scale and active flag are the template's own, readable without instantiating (a
// pool copies them onto reused objects). The builder adds components and children to the root; it must
// leave those root values alone.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template(std::string name, Builder builder);

    const std::string& name() const { return name_; }
    const Vector3& localPosition() const { return localPosition_; }
    const Vector3& localEulerAngles() const { return localEuler_; }
    const Vector3& localScale() const { return localScale_; }
    bool activeSelf() const { return activeSelf_; }

    Template& SetLocalPosition(const Vector3& position);
    Template& SetLocalEulerAngles(const Vector3& degrees);
    Template& SetLocalScale(const Vector3& scale);
    Template& SetActive(bool active);

    // Runs the builder on a root that already carries the template's values (Instantiate does this).
    void Build(GameObject& root) const;

private:
    std::string name_;
    Builder builder_;
    Vector3 localPosition_;
    Vector3 localEuler_;
    Vector3 localScale_{1, 1, 1};
    bool activeSelf_ = true;
};

// Makes a copy named "<name>(Clone)" under parent (keeping the template's local values) or as a root of the
// active scene. Awake and OnEnable of the whole copy run when it is complete.
GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
// At a world position and rotation.
GameObject& Instantiate(const Template& source, const Vector3& position, const Vector3& eulerAngles,
                        Transform* parent = nullptr);
// A copy "<name>(Clone)" of a live object and its hierarchy (names, tags, layers, active flags, local
// values), under parent or as a root of the active scene. Each component comes through its Clone; one
// without a Clone is left out, with one debug line, and the copy is made without it. Awake and OnEnable of
// the whole copy run when it is complete.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

} // namespace engine
