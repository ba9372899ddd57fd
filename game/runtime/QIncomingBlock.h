#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "engine/tween/Sequence.h"
#include "game/framework/OwnEvent.h"
#include "game/world/BlockData.h"

#include <optional>

namespace engine {
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace game {

class QHazardBlock;
class QMineBlock;

// One block that arrives from outside the screen: its marker blinks over the target cell, then a copy flies
// in from a side, joins the grid near the end of its flight, and the block reports its end.
class QIncomingBlock : public engine::Component {
public:
    using HandleBlockLanded = void(QIncomingBlock* block);

    EventFor<HandleBlockLanded> OnTelegraphEnd;
    // Once, when the block's life ends (joined, crushed the player or vanished).
    EventFor<HandleBlockLanded> OnBlockLanded;

    static constexpr const char* whiteSpriteName = "Zub2_Bullseye_White";
    static constexpr const char* redSpriteName = "Zub2_Bullseye_Red";

    engine::Ref<engine::SpriteRenderer> sprite;

    int X() const { return x_; }
    int Y() const { return y_; }
    bool IsHazard() const { return isHazard_; }
    QMineBlock* MineBlock() const;
    // The record that will be stored in the target cell; none once the marker went back to its pool.
    const BlockData* IncomingBlockData() const { return incomingBlockData_ ? &*incomingBlockData_ : nullptr; }

    static QIncomingBlock* Initialize(engine::GameObject& inst, BlockData blockData, int x, int y,
                                      bool asHazard, int forceDirection, QMineBlock* mineBlock);

    static void setLayer(engine::GameObject& object, const char* layerName);
    void doInAnimation(engine::GameObject& object, const engine::Vector3& targetPosition, int directionSign,
                       float time);

    void OnDisable() override;

private:
    engine::Routine flight(int forceDirection);
    bool mineHoldsTelegraph() const;
    void launch(int directionSign);
    // True when the block ended at once (it vanished or crushed the player).
    bool join(int directionSign);
    void end(bool flightCompleted);
    void stopTweens(bool complete);

    int x_ = 0;
    int y_ = 0;
    bool isHazard_ = false;
    engine::Ref<QMineBlock> mineBlock_;
    // The mine's cell: its switch-off is asked of the manager by cell, since its pooled part may move on.
    int mineX_ = 0;
    int mineY_ = 0;
    std::optional<BlockData> incomingBlockData_;
    engine::Vector3 target_{};
    engine::Ref<engine::GameObject> flying_;
    engine::Ref<QHazardBlock> flyingHazard_;
    engine::tween::Sequence moveSequence_;
    engine::tween::Sequence scaleSequence_;
    engine::tween::Sequence rotateSequence_;
};

} // namespace game
