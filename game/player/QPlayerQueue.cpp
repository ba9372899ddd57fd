#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/framework/DesignValues.h"
#include "game/framework/QGameManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/world/World.h"

#include <limits>
#include <utility>

namespace game {

namespace {

// How far the running action has got on the engine's clock. A duration of 0 is past every threshold, even
// before any time has passed; an unset one (-1) is before all of them.
float Progress(float lastMoveTime, float moveTime) {
    const float elapsed = engine::Time::time() - lastMoveTime;
    if (moveTime == 0.0f) {
        return std::numeric_limits<float>::infinity();
    }
    return elapsed / moveTime;
}

} // namespace

bool QPlayer::checkQueuedAction(std::optional<MoveDirection>& slot, MoveDirection direction, bool isPunch) {
    if (!CurrentlyMoving()) {
        return false;
    }
    const float progress = Progress(lastMoveTime, moveTime);
    const bool punching = previousMove == MoveType::Punch;
    if (punching && progress > DesignValues::BreakInterruptThreshold && !isPunch) {
        completeAction();
        // A replay may have started an action of its own; the new input then meets it as any input does.
        return checkQueuedAction(slot, direction, isPunch);
    }
    if (progress > DesignValues::Player::MoveQueueThreshold && (!punching || isPunch)) {
        slot = direction;
    }
    return true;
}

void QPlayer::completeAction() {
    actionsCompleted = actionsStarted;
    if (previousMove == MoveType::Slide) {
        if (engine::skeleton::SkeletonAnimation* skeleton = animator.Get()) {
            skeleton->state().SetAnimation(0, slideEndClip, false);
            skeleton->state().AddAnimation(0, idleClip, true, 0.0f);
        }
        if (PlayerManager::IsCritterEquipped(Critter::InkEye)) {
            PlayerManager::OnInkSlideEnd.Raise();
        }
    } else if (previousMove != MoveType::Slam) {
        playIdle();
    }
    if (CurrentBlock.Type() == BlockType::Block && previousMove != MoveType::FallInPlace) {
        lastKnownSafeSpot = {X(), Y()};
    }
    moveTime = -1.0f;
    if (movingRoutine) {
        StopRoutine(movingRoutine);
        movingRoutine.Reset();
    }
    movingToHeigherRow = false;
    OnPlayerActionEnd.Raise(previousMove);
    replayQueuedTap();
    const std::optional<MoveDirection> slide = std::exchange(queuedSlide, std::nullopt);
    if (slide) {
        InputSlide(*slide, true);
    }
}

void QPlayer::completeActionOf(unsigned action) {
    if (actionsCompleted >= action) {
        return;
    }
    completeAction();
}

// The stored tap acts only toward a column with a floor to land on above the lava (any floor in a room).
void QPlayer::replayQueuedTap() {
    const std::optional<MoveDirection> tap = std::exchange(queuedMovement, std::nullopt);
    World* world = World::Instance();
    if (!tap || world == nullptr) {
        return;
    }
    const int column = X() + static_cast<int>(*tap);
    const QGameManager* manager = QGameManager::Instance.Get();
    const bool watchLava = !world->IsCurrentMapASecretRoom() && manager != nullptr;
    for (int row = Y() + 1; row >= 1; --row) {
        const BlockData* record = world->GetBlockData(column, row);
        if (record != nullptr && record->Solid()) {
            InputDirection(*tap, true);
            return;
        }
        if (watchLava && static_cast<float>(row) <= manager->LavaY) {
            return;
        }
    }
}

} // namespace game
