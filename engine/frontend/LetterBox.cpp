#include "engine/frontend/LetterBox.h"

#include <algorithm>
#include <cstdint>

namespace engine::frontend {

LetterBox FitLetterBox(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) {
        return {};
    }
    // Integer cross-multiplication keeps the box exact and inside the window at every size.
    const std::int64_t byWidth = static_cast<std::int64_t>(windowWidth) * aspectHeight;
    const std::int64_t byHeight = static_cast<std::int64_t>(windowHeight) * aspectWidth;
    int width = windowWidth;
    int height = windowHeight;
    if (byWidth > byHeight) {
        width = static_cast<int>(byHeight / aspectHeight); // the window is too wide: bars left and right
    } else {
        height = static_cast<int>(byWidth / aspectWidth); // too tall: bars above and below
    }
    width = std::clamp(width, 1, windowWidth);
    height = std::clamp(height, 1, windowHeight);
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

std::optional<Vector2> ViewMapping::WindowToScreen(const Vector2& window) const {
    if (box_.empty() || screen_.x <= 0 || screen_.y <= 0) {
        return std::nullopt;
    }
    const float left = static_cast<float>(box_.x);
    const float top = static_cast<float>(box_.y);
    const float right = left + static_cast<float>(box_.width);
    const float bottom = top + static_cast<float>(box_.height);
    if (window.x < left || window.x > right || window.y < top || window.y > bottom) {
        return std::nullopt;
    }
    const float u = (window.x - left) / static_cast<float>(box_.width);
    const float v = (bottom - window.y) / static_cast<float>(box_.height);
    return Vector2{u * screen_.x, v * screen_.y};
}

std::optional<Vector2> ViewMapping::WindowToScreenClamped(const Vector2& window) const {
    if (box_.empty()) {
        return std::nullopt;
    }
    const Vector2 inside{
        std::clamp(window.x, static_cast<float>(box_.x), static_cast<float>(box_.x + box_.width)),
        std::clamp(window.y, static_cast<float>(box_.y), static_cast<float>(box_.y + box_.height))};
    return WindowToScreen(inside);
}

Vector2 ViewMapping::ScreenToWindow(const Vector2& screen) const {
    const Vector2 scale = Scale();
    return {static_cast<float>(box_.x) + screen.x * scale.x,
            static_cast<float>(box_.y + box_.height) - screen.y * scale.y};
}

Vector2 ViewMapping::Scale() const {
    if (box_.empty() || screen_.x <= 0 || screen_.y <= 0) {
        return {0, 0};
    }
    return {static_cast<float>(box_.width) / screen_.x, static_cast<float>(box_.height) / screen_.y};
}

} // namespace engine::frontend
