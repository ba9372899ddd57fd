#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshContent.h"

#include <cmath>

namespace engine {

Bounds TransformBounds(const Transform& transform, const Bounds& local) {
    const TransformMatrix m = transform.localToWorldMatrix();
    const Vector3 lo = local.min();
    const Vector3 hi = local.max();
    Bounds result{m.MultiplyPoint(lo), {}};
    result.Encapsulate(m.MultiplyPoint({hi.x, lo.y, lo.z}));
    result.Encapsulate(m.MultiplyPoint({lo.x, hi.y, hi.z}));
    result.Encapsulate(m.MultiplyPoint(hi));
    return result;
}

const MeshContent* MeshRenderer::content() const {
    const auto* found = GetComponent<MeshContent>();
    const auto* component = dynamic_cast<const Component*>(found);
    return component != nullptr && component->enabled() ? found : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const MeshContent* drawn = content();
    return TransformBounds(transform(), drawn != nullptr ? drawn->LocalContentBounds() : localBounds_);
}

void MeshRenderer::FillShape(DrawItem& item, const Bounds& local) const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    item.position = t.TransformPoint(local.center);
    item.size = {std::abs(local.size.x * scale.x), std::abs(local.size.y * scale.y)};
    item.rotation = t.eulerAngles().z;
    item.flipX = scale.x < 0;
    item.flipY = scale.y < 0;
}

bool MeshRenderer::BuildDrawItem(DrawItem& item) const {
    FillCommon(item, DrawKind::Mesh);
    FillShape(item, localBounds_);
    item.color = color_;
    const MeshContent* drawn = content();
    return drawn == nullptr || drawn->FillDrawItem(*this, item);
}

} // namespace engine
