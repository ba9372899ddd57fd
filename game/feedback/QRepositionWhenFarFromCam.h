#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace game {

// A tile of a wrapping strip: jumps one strip length ahead when the camera has left it half a strip
// behind.
class QRepositionWhenFarFromCam : public engine::Component {
public:
    bool CheckWidth = false;
    float WidthToUse = 0.0f;
    bool CheckHeight = false;
    float HeightToUse = 0.0f;
    int NumberOfTiledPieces = 0;

    // The move along one axis for a tile at `tile` and a camera that went from `previous` to `now`.
    static float WrapStep(float tile, float previous, float now, float stripLength);

    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector3 previousCamPos;
};

} // namespace game
