#include "game/framework/NonHierarchyParent.h"

namespace game {

void NonHierarchyParent::Follow() {
    if (const engine::Transform* parent = Parent.Get()) {
        transform().SetPosition(parent->position());
    }
}

} // namespace game
