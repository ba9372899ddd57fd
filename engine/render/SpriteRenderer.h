#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteCatalogue.h"

#include <string>

namespace engine {

// A named sprite from the sprite catalogue, drawn as a mesh renderer (so a search for an object's mesh
// renderer finds its sprite). Its tint multiplies the sprite's own colour. Without a name it draws nothing.
class SpriteRenderer : public MeshRenderer {
public:
    const std::string& sprite() const { return sprite_; }
    // Swaps the sprite; its size becomes the mesh's bounds. An unknown name shows a placeholder.
    void SetSprite(std::string name);

    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    const SpriteInfo& spriteInfo() const { return info_; }
    // A sprite's extent is its own: no mesh content is looked for.
    Bounds bounds() const override { return TransformBounds(transform(), localBounds()); }
    bool BuildDrawItem(DrawItem& item) const override;
    std::shared_ptr<Component> Clone() const override { return std::make_shared<SpriteRenderer>(*this); }

private:
    std::string sprite_;
    SpriteInfo info_;
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace engine
