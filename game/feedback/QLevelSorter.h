#pragma once

#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
class Transform;
} // namespace engine

namespace game {

// Once, at the start: art on the "Foreground" layer placed higher is drawn behind art placed lower, with
// each renderer's children keeping their order relative to it.
class QLevelSorter : public engine::Component {
public:
    // The height-based order, whatever the renderer's layer.
    static void SetSortOrder(engine::MeshRenderer& renderer);
    // -trunc(100 × the world y as a fraction of the main camera's pixel height).
    static int OrderForHeight(float worldY);

    void Start() override;

private:
    static void SortBelow(const engine::Transform& node, const engine::MeshRenderer* parentRenderer);
};

} // namespace game
