#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <limits>
#include <string>

namespace engine {
class RectTransform;
class Text;
} // namespace engine

namespace game {

// Fits its own rectangle to a text: each controlled axis takes the text's size, clamped and padded; an axis
// it does not control keeps its size.
class TextSizer : public engine::Component {
public:
    // Bit flags of the axes the sizer sets.
    enum class Mode : std::int32_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    engine::Ref<engine::Text> text;
    engine::Vector2 padding{0, 0};
    engine::Vector2 minSize{0, 0};
    engine::Vector2 maxSize{1000, std::numeric_limits<float>::infinity()};
    bool SnapPosition = true;
    Mode controlAxes = Mode::Both;

    virtual float MinX() const;
    virtual float MinY() const;
    virtual float MaxX() const;
    virtual float MaxY() const;
    // Resizes when the text or the rectangle's size changed since the last resize, or a refresh is asked.
    void Update() override;
    // The next frame resizes whatever changed.
    virtual void Refresh() { forceRefresh = true; }
    // Waits for the end of the current frame, then resizes.
    engine::Routine ResizeAtEndOfFrame();

    void Resize();

protected:
    bool Controls(Mode axis) const;

    std::string lastText;
    engine::Vector2 lastSize{0, 0};
    bool forceRefresh = false;

private:
    engine::RectTransform& rectTransform() const;
};

} // namespace game
