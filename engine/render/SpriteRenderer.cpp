#include "engine/render/SpriteRenderer.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string name) {
    sprite_ = std::move(name);
    if (sprite_.empty()) {
        info_ = SpriteInfo{};
        SetLocalBounds({});
        return;
    }
    info_ = SpriteCatalogue::Get(sprite_);
    SetLocalBounds({{}, {info_.size.x, info_.size.y, 0}});
}

bool SpriteRenderer::BuildDrawItem(DrawItem& item) const {
    if (sprite_.empty()) {
        return false;
    }
    FillCommon(item, DrawKind::Sprite);
    FillShape(item, localBounds());
    item.flipX = item.flipX != flipX_;
    item.flipY = item.flipY != flipY_;
    item.color = info_.color * GetColor();
    item.shape = info_.shape;
    item.mark = info_.mark;
    item.sprite = sprite_;
    item.placeholder = info_.placeholder;
    return true;
}

} // namespace engine
