#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

// Follows another object's world position without being its child.
class NonHierarchyParent : public engine::Component {
public:
    engine::Ref<engine::Transform> Parent;

    void FixedUpdate() override { Follow(); }
    void Update() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
};

} // namespace game
