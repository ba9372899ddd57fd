#pragma once

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

// A text in the world, centred on its object. Its metrics are fixed so layouts can be checked headless:
// each line is fontSize × characterSize high and each character half as wide.
class TextMesh : public Renderer, public HasColor {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size; }

    Color GetColor() const override { return color_; }
    void SetColor(const Color& color) override { color_ = color; }

    // The text's extent in local units (before the object's scale).
    Vector2 TextSize() const;
    Bounds bounds() const override;
    bool BuildDrawItem(DrawItem& item) const override;

private:
    std::string text_;
    float fontSize_ = 64;
    float characterSize_ = 1;
    Color color_ = Color::White();
};

} // namespace engine
