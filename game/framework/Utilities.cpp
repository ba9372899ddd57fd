#include "game/framework/Utilities.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"

namespace game {

std::string Utilities::FormatTextForCount(unsigned int count, int textLength, bool addX) {
    std::string digits = std::to_string(count);
    if (static_cast<int>(digits.size()) < textLength) {
        digits.insert(0, static_cast<std::size_t>(textLength) - digits.size(), '0');
    }
    return addX ? "x" + digits : digits;
}

namespace {
constexpr float kWallThickness = 100.0f;

void AddWall(engine::GameObject& host, const engine::Vector2& size, const engine::Vector2& center) {
    auto& wall = host.AddComponent<engine::BoxCollider2D>();
    wall.SetSize(size);
    wall.SetOffset(center);
}
} // namespace

engine::GameObject& Utilities::AddBoxOutsideBounds(const engine::Collider2D& edgeBounds,
                                                   std::string_view layer) {
    const engine::Bounds bounds = edgeBounds.bounds();
    engine::GameObject& host = engine::GameObject::Create("env bounds", &edgeBounds.transform());
    int layerNumber = engine::LayerMask::NameToLayer(layer);
    if (layerNumber < 0) {
        engine::Log::Warning(
            engine::Format("No layer is named \"{0}\"; the env bounds go on the default layer", layer));
        layerNumber = 0;
    }
    host.SetLayer(layerNumber);
    host.transform().SetPosition({0, 0, 0});

    const float half = kWallThickness / 2.0f;
    const engine::Vector3 lo = bounds.min();
    const engine::Vector3 hi = bounds.max();
    AddWall(host, {kWallThickness, bounds.size.y}, {lo.x - half, bounds.center.y});
    AddWall(host, {kWallThickness, bounds.size.y}, {hi.x + half, bounds.center.y});
    AddWall(host, {bounds.size.x, kWallThickness}, {bounds.center.x, hi.y + half});
    AddWall(host, {bounds.size.x, kWallThickness}, {bounds.center.x, lo.y - half});
    return host;
}

void Utilities::SetPhysicsMaterialForBoxColliders(
    std::span<engine::BoxCollider2D* const> colliders,
    const std::shared_ptr<engine::PhysicsMaterial2D>& material) {
    for (engine::BoxCollider2D* collider : colliders) {
        if (collider != nullptr && !collider->sharedMaterial()) {
            collider->SetSharedMaterial(material);
        }
    }
}

} // namespace game
