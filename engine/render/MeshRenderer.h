#pragma once

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshContent;

// Draws a mesh: a flat shape of its local bounds (the mesh's extent around the object, before the
// object's transform), in its tint. Skeletons, the lava and the sprites draw through mesh renderers; an
// enabled MeshContent on the object (a skeleton) gives the geometry instead.
class MeshRenderer : public Renderer, public HasColor {
public:
    const Bounds& localBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }

    // The tint; white by default.
    Color GetColor() const override { return color_; }
    void SetColor(const Color& color) override { color_ = color; }

    // The local bounds carried through the object's transform, as an axis-aligned box.
    Bounds bounds() const override;
    bool BuildDrawItem(DrawItem& item) const override;
    std::shared_ptr<Component> Clone() const override { return std::make_shared<MeshRenderer>(*this); }

protected:
    // The enabled content on the same object, or none.
    const MeshContent* content() const;
    // The shape centred on the local bounds' centre, sized by the bounds and the object's scale.
    void FillShape(DrawItem& item, const Bounds& local) const;

private:
    Bounds localBounds_;
    Color color_ = Color::White();
};

// The world-space box around a local box carried through a transform.
Bounds TransformBounds(const Transform& transform, const Bounds& local);

} // namespace engine
