#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

struct ParallaxAxisInfo {
    bool ParallaxAlongThisAxis = false;
    // How far the layer moves per unit of camera movement along this axis.
    float DeltaScalar = 0.0f;
    // The largest offset from the layer's start; -1 for none.
    float MaxTravelDistance = -1.0f;
    // The layer's children are tiles that wrap along this axis.
    bool Repeat = false;
    float RepeatedAssetSize = 0.0f;
};

struct ParallaxItem {
    engine::Ref<engine::GameObject> ObjectToParallax;
    engine::Vector3 OriginalPosition;
    ParallaxAxisInfo HorizontalAxis;
    ParallaxAxisInfo VerticalAxis;
    bool IsForegroundElement = false;
};

namespace Parallax {
// The offset along one axis for a camera that moved `cameraTravel` from its start; held at the travel
// limit rather than snapping back once reached.
float AxisOffset(const ParallaxAxisInfo& axis, float cameraStart, float cameraNow);
// Every direct child of the item's object gets a tile wrapper when either axis repeats.
void EquipWrappingTiles(const ParallaxItem& item);
} // namespace Parallax

// On a background template: moves its layers against the main camera.
class QParallaxController : public engine::Component {
public:
    static inline engine::Ref<QParallaxController> Instance;

    std::vector<ParallaxItem> parallaxObjects;

    // Records the camera's start and the layers' starts, hides the foreground layers when asked, equips
    // wrapping tiles and starts the movement.
    void Init(bool hideFg = false);
    bool Initialized() const { return hasBeenInitialized; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Vector3 originalCamPos;
    bool hasBeenInitialized = false;
};

} // namespace game
