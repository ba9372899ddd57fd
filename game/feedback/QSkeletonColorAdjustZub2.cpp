/*
 * Tints the skeleton on its own object: Awake finds it, then Start and each Update write the
 * current color, if there is a skeleton.
 */
#include "game/feedback/QSkeletonColorAdjustZub2.h"

#include "engine/skeleton/SkeletonAnimation.h"

namespace game {

void QSkeletonColorAdjustZub2::Awake() {
    anim = GetComponent<engine::skeleton::SkeletonAnimation>();
}

void QSkeletonColorAdjustZub2::Start() {
    Apply();
}

void QSkeletonColorAdjustZub2::Update() {
    Apply();
}

void QSkeletonColorAdjustZub2::Apply() {
    if (auto* skeleton = anim.Get()) {
        skeleton->SetColor(color);
    }
}

} // namespace game
