/*
 * Keeps a strip of tiles around the camera by moving single tiles a whole strip length. Start
 * scales the tile sizes once, so they have to be set before it runs; LateUpdate then compares the
 * camera's place with the last frame's and tests each checked axis by itself.
 */
#include "game/feedback/QRepositionWhenFarFromCam.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

float QRepositionWhenFarFromCam::WrapStep(float tile, float previous, float now, float stripLength) {
    // A tile only jumps the way the camera is moving, so a still camera moves nothing. With three
    // tiles of 10 the strip is 30: a camera moving right to 16 sends a tile at 0 to 30.
    if (now < previous && now - tile < -stripLength / 2) {
        return -stripLength;
    }
    if (now > previous && now - tile > stripLength / 2) {
        return stripLength;
    }
    return 0.0f;
}

void QRepositionWhenFarFromCam::Start() {
    // Tile sizes are given in the strip's units; the wrap works in world units.
    if (const engine::Transform* parent = transform().parent()) {
        WidthToUse *= parent->localScale().x;
        HeightToUse *= parent->localScale().y;
    }
}

void QRepositionWhenFarFromCam::LateUpdate() {
    const auto* camera = engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    const engine::Vector3 now = camera->transform().position();
    engine::Vector3 position = transform().position();
    const float pieces = static_cast<float>(NumberOfTiledPieces);
    if (CheckWidth) {
        position.x += WrapStep(position.x, previousCamPos.x, now.x, WidthToUse * pieces);
    }
    if (CheckHeight) {
        position.y += WrapStep(position.y, previousCamPos.y, now.y, HeightToUse * pieces);
    }
    if (position != transform().position()) {
        transform().SetPosition(position);
    }
    // Stored even when no tile moved, because the next frame's direction is judged from it.
    previousCamPos = now;
}

} // namespace game
