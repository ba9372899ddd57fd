#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// The crystal overlay that shows how many extra layers a block still has.
class QMultihitCrystal : public engine::Component {
public:
    enum class CrystalState { None = 0, SingleHit = 1, DoubleHit = 2 };

    // The overlay's sprite; it is also the renderer switched on and off.
    engine::Ref<engine::SpriteRenderer> crystalSprite;
    engine::Ref<engine::MeshRenderer> meshRend;

    void UpdateCrystalState(CrystalState state);
};

} // namespace game
