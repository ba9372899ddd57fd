#pragma once

#include "engine/core/Component.h"
#include "engine/ui/TextLayout.h"

namespace engine {

struct LayoutPadding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// Lays its active children side by side, left to right in child order, each keeping its own size, with
// `spacing` between them inside the padding. The row as a whole, and each child across the row, is placed
// by the child alignment. It lays out when enabled, every frame, and when asked.
class HorizontalLayoutGroup : public Component {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    const LayoutPadding& padding() const { return padding_; }
    void SetPadding(const LayoutPadding& padding) { padding_ = padding; }
    HorizontalAlignment childAlignmentHorizontal() const { return horizontal_; }
    VerticalAlignment childAlignmentVertical() const { return vertical_; }
    void SetChildAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }

    // The width the children need with spacing and padding.
    float PreferredWidth() const;
    void LayOut();
    static void LayOutAll();

    void Awake() override;
    void OnEnable() override { LayOut(); }
    void Update() override { LayOut(); }

private:
    float spacing_ = 0;
    LayoutPadding padding_;
    HorizontalAlignment horizontal_ = HorizontalAlignment::Left;
    VerticalAlignment vertical_ = VerticalAlignment::Top;
};

} // namespace engine
