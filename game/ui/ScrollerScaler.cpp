#include "game/ui/ScrollerScaler.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {

void ScrollerScaler::LateUpdate() {
    if (!ScrollViewport) {
        return;
    }
    const engine::RectTransform& viewport = *ScrollViewport;
    const engine::Vector2 size = viewport.size();
    // A viewport with no width or height gives no place inside it; the scale stays as it was.
    if (size.x == 0 || size.y == 0) {
        return;
    }
    const engine::Vector2 p = viewport.WorldToLocal(transform().position());
    const float u = std::clamp(p.x / size.x + viewport.pivot().x, 0.0f, 1.0f);
    const float v = std::clamp(p.y / size.y + viewport.pivot().y, 0.0f, 1.0f);
    const float scale = X.Evaluate(u) * Y.Evaluate(v);
    transform().SetLocalScale({scale, scale, scale});
}

} // namespace game
