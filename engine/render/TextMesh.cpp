#include "engine/render/TextMesh.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector2 TextMesh::TextSize() const {
    std::size_t longest = 0;
    std::size_t current = 0;
    std::size_t lines = text_.empty() ? 0 : 1;
    for (const char c : text_) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        // Count characters, not the continuation bytes of a multi-byte one.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            longest = std::max(longest, ++current);
        }
    }
    const float line = fontSize_ * characterSize_;
    return {static_cast<float>(longest) * line * 0.5f, static_cast<float>(lines) * line};
}

Bounds TextMesh::bounds() const {
    const Vector2 size = TextSize();
    return TransformBounds(transform(), {{}, {size.x, size.y, 0}});
}

bool TextMesh::BuildDrawItem(DrawItem& item) const {
    if (text_.empty()) {
        return false;
    }
    FillCommon(item, DrawKind::Text);
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const Vector2 size = TextSize();
    item.position = t.position();
    item.size = {std::abs(size.x * scale.x), std::abs(size.y * scale.y)};
    item.rotation = t.eulerAngles().z;
    item.color = color_;
    item.text = text_;
    item.fontSize = fontSize_ * characterSize_ * std::abs(scale.y);
    return true;
}

} // namespace engine
