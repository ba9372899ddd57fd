#include "engine/physics/Physics2D.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld* CurrentWorld() {
    App* app = App::Current();
    return app != nullptr ? &app->GetSystem<PhysicsWorld>() : nullptr;
}
} // namespace

Transform* RaycastHit2D::transform() const {
    return collider != nullptr ? &collider->transform() : nullptr;
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                int layerMask) {
    RaycastHit2D hit;
    RaycastNonAlloc(origin, direction, std::span<RaycastHit2D>(&hit, 1), distance, layerMask);
    return hit;
}

int Physics2D::RaycastNonAlloc(const Vector2& origin, const Vector2& direction,
                               std::span<RaycastHit2D> results, float distance, int layerMask) {
    PhysicsWorld* world = CurrentWorld();
    return world != nullptr ? world->Raycast(origin, direction, distance, layerMask, results) : 0;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(const Vector2& origin, const Vector2& direction,
                                                float distance, int layerMask) {
    PhysicsWorld* world = CurrentWorld();
    return world != nullptr ? world->RaycastAll(origin, direction, distance, layerMask)
                            : std::vector<RaycastHit2D>{};
}

bool Physics2D::queriesHitTriggers() {
    PhysicsWorld* world = CurrentWorld();
    return world == nullptr || world->queriesHitTriggers();
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* world = CurrentWorld()) {
        world->SetQueriesHitTriggers(hit);
    }
}

} // namespace engine
