#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"

namespace engine {

class MeshRenderer;

// What a component that builds a mesh renderer's geometry (a skeleton) offers it: a mesh renderer on the
// same object draws this content instead of its flat box.
class MeshContent {
public:
    virtual ~MeshContent() = default;
    // The content's extent in the object's local space, for culling.
    virtual Bounds LocalContentBounds() const = 0;
    // Fills the content's part of the renderer's draw item (its kind, parts and colours); false when there is
    // nothing to draw.
    virtual bool FillDrawItem(const MeshRenderer& renderer, DrawItem& item) const = 0;
};

} // namespace engine
