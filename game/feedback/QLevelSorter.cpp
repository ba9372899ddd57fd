/*
 * Turns height into drawing order, once, at Start. The walk goes down the tree from this
 * component's transform: the first "Foreground" renderers it meets get an order from their world
 * y, and those nested below them add their parent's order to their own.
 */
#include "game/feedback/QLevelSorter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include <cmath>

namespace game {

namespace {

constexpr const char* kSortedLayer = "Foreground";

} // namespace

int QLevelSorter::OrderForHeight(float worldY) {
    const auto* camera = engine::Camera::main();
    if (camera == nullptr || camera->pixelHeight() <= 0) {
        return 0;
    }
    // With pixelRect().y at 0 and a pixel height of 1080, a world y of 540 gives 0.5 and so an
    // order of -50.
    const float viewport = (worldY - camera->pixelRect().y) / static_cast<float>(camera->pixelHeight());
    return -static_cast<int>(std::trunc(100.0f * viewport));
}

void QLevelSorter::SetSortOrder(engine::MeshRenderer& renderer) {
    renderer.SetSortingOrder(OrderForHeight(renderer.transform().position().y));
}

void QLevelSorter::Start() {
    SortBelow(transform(), nullptr);
}

void QLevelSorter::SortBelow(const engine::Transform& node, const engine::MeshRenderer* parentRenderer) {
    for (engine::Transform* child : node.children()) {
        auto* renderer = child->gameObject().GetComponent<engine::MeshRenderer>();
        // Skipping a child skips its whole subtree, including any Foreground renderers below it.
        if (renderer == nullptr || renderer->sortingLayerName() != kSortedLayer) {
            continue;
        }
        if (parentRenderer == nullptr) {
            SetSortOrder(*renderer);
        } else {
            // The parent's order is already final here, so a child at 2 under a parent at -50 ends
            // at -48.
            renderer->SetSortingOrder(renderer->sortingOrder() + parentRenderer->sortingOrder());
        }
        SortBelow(*child, renderer);
    }
}

} // namespace game
