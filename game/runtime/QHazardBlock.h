#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
namespace skeleton {
class SkeletonAnimation;
}
} // namespace engine

namespace game {

class BlockData;

// The base of the special block objects (brittle, mine, phase, turret): it ties the component to one cell
// of the current map and to that cell's live record, so the world reaches every kind alike.
class QHazardBlock : public engine::Component {
public:
    int X() const { return x_; }
    int Y() const { return y_; }
    bool initialized = false;
    // Shown while the Zapkin aura has the hazard switched off.
    engine::Ref<engine::GameObject> disabledEffect;
    BlockData* currentData() const { return currentData_; }
    engine::Ref<engine::skeleton::SkeletonAnimation> anim;

    void OnEnable() override {}
    void Start() override;
    void OnDisable() override;

    virtual void OnPlayerLand(BlockData& data) = 0;
    virtual void OnPlayerLeave() = 0;
    virtual void SetAsFakeBlock() = 0;
    virtual void OnAcquired(int x, int y, BlockData& data);
    virtual void DisableForZapkin();
    virtual void RemoveZapkinDisabledEffect();

    void OnMove(int x, int y, BlockData& data);
    // The record this object shows moved to another slot of the grid before the object itself follows:
    // from now on the hazard writes that record, never the one that took its old slot.
    void FollowRecord(BlockData& data) { currentData_ = &data; }

private:
    int x_ = 0;
    int y_ = 0;
    BlockData* currentData_ = nullptr;
};

// The kinds below react in the base way only; their own behaviour comes with the hazards themselves.

// A block that crumbles under the player and forms again.
class QBrittleBlock : public QHazardBlock {
public:
    void OnDisable() override;
    void OnPlayerLand(BlockData&) override {}
    void OnPlayerLeave() override {}
    void SetAsFakeBlock() override {}
    // Back to whole, as when first placed.
    void ResetState() {}
    // A slam nearby shakes it instead of bouncing it.
    void OnRipple() { ++ripples; }
    int ripples = 0;
};

// A block that phases in and out of being solid.
class QPhaseBlock : public QHazardBlock {
public:
    void OnDisable() override;
    void OnPlayerLand(BlockData&) override {}
    void OnPlayerLeave() override {}
    void SetAsFakeBlock() override {}
};

// A mine part on a plain block.
class QMineBlock : public QHazardBlock {
public:
    void OnDisable() override;
    void OnPlayerLand(BlockData&) override {}
    void OnPlayerLeave() override {}
    void SetAsFakeBlock() override {}
};

// A turret part on a plain block.
class QTurretBlock : public QHazardBlock {
public:
    void OnPlayerLand(BlockData&) override {}
    void OnPlayerLeave() override {}
    void SetAsFakeBlock() override {}
};

} // namespace game
