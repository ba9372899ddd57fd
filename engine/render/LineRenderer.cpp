#include "engine/render/LineRenderer.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error(Format("LineRenderer.SetPosition({0}) with {1} positions", index, positionCount()));
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error(Format("LineRenderer.GetPosition({0}) with {1} positions", index, positionCount()));
        return {};
    }
    return positions_[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace_) {
        return positions_;
    }
    std::vector<Vector3> world;
    world.reserve(positions_.size());
    const TransformMatrix m = transform().localToWorldMatrix();
    for (const Vector3& p : positions_) {
        world.push_back(m.MultiplyPoint(p));
    }
    return world;
}

Bounds LineRenderer::bounds() const {
    const std::vector<Vector3> points = WorldPositions();
    if (points.empty()) {
        return {transform().position(), {}};
    }
    Bounds result{points.front(), {}};
    for (const Vector3& p : points) {
        result.Encapsulate(p);
    }
    const float pad = std::max(std::abs(startWidth_), std::abs(endWidth_)) * std::abs(widthMultiplier_);
    result.size = result.size + Vector3{pad, pad, 0};
    return result;
}

bool LineRenderer::BuildDrawItem(DrawItem& item) const {
    if (positions_.size() < 2) {
        return false;
    }
    FillCommon(item, DrawKind::Line);
    item.points = WorldPositions();
    item.loop = loop_;
    item.startWidth = startWidth_ * widthMultiplier_;
    item.endWidth = endWidth_ * widthMultiplier_;
    item.startColor = startColor_;
    item.endColor = endColor_;
    item.position = transform().position();
    return true;
}

} // namespace engine
