#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/BlockTypes.h"

namespace engine {
class GameObject;
}

namespace game {

// The world view of the gameplay scene: it seeds the shared generator for each world and keeps pooled
// block and item objects for the cells in a window around the player.
class QWorldManager : public engine::Component {
public:
    static inline engine::Ref<QWorldManager> Instance;
    // The seed that generated the current world.
    static inline int DebugSeed = 0;

    // The seed of a new world: the development seed, or a random non-negative 31-bit number when it is 0.
    // Replaces the shared generator with one seeded by it and logs it when asked to.
    static int SeedSharedRandom();

    // Moves the window of block and item objects to a new centre cell.
    void BuildBlocks(int newCenterX, int newCenterY, bool firstTime);
    void AcquireBlock(int x, int y);
    void ReleaseBlock(int x, int y);
    void MoveBlock(int fromX, int fromY, int toX, int toY, int delayOffset);
    void BreakBlockLayer(int x, int y);
    void BlockShake(int x, int y);
    // The cell's block or item object, or none.
    engine::GameObject* InspectBlock(int x, int y) const;
    engine::GameObject* InspectItem(int x, int y) const;
    // Hands the cell's item object to the caller, which must release it; none without one.
    engine::GameObject* PickupItem(int x, int y);
    void ReleaseItemRaw(engine::GameObject* object, BlockItem item);
    void DestroyAllBlocks();
    void ClearCurrentEnvironment();
    void LoadPoolsForEnvironment();

    void Awake() override;
    void OnDestroy() override;

private:
    int centerX_ = 0;
    int centerY_ = 0;
};

} // namespace game
