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
    // The flying copy of an incoming block: it shows a record that is not in the grid yet, so it never
    // writes one. Cleared when the object goes back to its pool.
    bool IsFakeBlock() const { return fakeBlock_; }

protected:
    void MarkAsFake() { fakeBlock_ = true; }

private:
    int x_ = 0;
    int y_ = 0;
    BlockData* currentData_ = nullptr;
    bool fakeBlock_ = false;
};

} // namespace game
