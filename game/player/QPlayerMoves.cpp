/*
 * Plays the player's jumps, slides and falls as coroutines that advance one cell at a time. jump
 * and fall settle where the body goes and run move, which tweens it, waits in game time and hands
 * over to CompletePlayerMovementToBlock. That updates the world, raises the events and tries
 * doors, elevators and portals, so X() and Y() hold the new cell when move returns. jump and fall
 * note actionsStarted on entry and finish the action under that number, as the counter may move on
 * during the waits.
 */
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Shortcuts.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/DesignValues.h"
#include "game/framework/KXTime.h"
#include "game/framework/QGameManager.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/player/QInputManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/world/World.h"

#include <cmath>

namespace game {

namespace {

using engine::tween::Ease;

// A sum of frame times lands a hair short of a whole duration; that must not cost a frame.
constexpr float kTimerSlack = 1e-4f;

bool IsSolid(World& world, int x, int y) {
    const BlockData* record = world.GetBlockData(x, y);
    return record != nullptr && record->Solid();
}

// The lowest cell at or below the given one that a fall ends on, stopping at row 0 (which may be air).
int LandingRow(World& world, int x, int y) {
    // From row 5 above a solid row 2 this passes 4 and 3 and returns 2. A result of 0 has to be
    // tested again for solidity, as fall does.
    while (!IsSolid(world, x, y) && y > 0) {
        --y;
    }
    return y;
}

void PlayJumpSound() {
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->PlayPlayerJumpSFX();
    }
}

} // namespace

engine::Routine QPlayer::waitGameTime(float& timer, float seconds) {
    // The caller's timer outlives the wait because the caller is suspended on it. With the slack a
    // sum of 0.09995 already completes 0.1, and a wait of 0 returns without a frame.
    while (timer + kTimerSlack < seconds) {
        co_await engine::NextFrame{};
        timer += KXTime::deltaTime();
    }
}

int QPlayer::landingRowBelow(int x, int y) {
    World* world = World::Instance();
    if (world == nullptr) {
        return 0;
    }
    // Row 0 is the answer when nothing solid lies above it, so it is not tested itself.
    for (int row = y; row >= 1; --row) {
        if (IsSolid(*world, x, row)) {
            return row;
        }
    }
    return 0;
}

// The base height follows the step only when the player is high enough on screen, or downward while the
// lava is off screen; in a secret room it always does.
void QPlayer::followWithCamera(const Block& target) const {
    QCameraCreepAndFollow* camera = QCameraCreepAndFollow::Instance.Get();
    World* world = World::Instance();
    if (camera == nullptr || world == nullptr) {
        return;
    }
    if (world->IsCurrentMapASecretRoom()) {
        camera->SetTargetRow(target.Y());
        return;
    }
    // Called before the step is committed, so Y() is still the row being left.
    if (target.Y() >= Y()) {
        const engine::Camera* screen = camera->cam();
        if (screen == nullptr) {
            return;
        }
        const engine::Vector3 focus =
            transform().position() + engine::Vector3{0.0f, QCameraCreepAndFollow::FocalPointDeltaY * Block::Size, 0.0f};
        // The height on screen is that of a focal point FocalPointDeltaY blocks from the body, not
        // of the body itself; under the push line the camera keeps its row.
        if (screen->WorldToViewportPoint(focus).y >= DesignValues::CameraPushLineScreenPercent) {
            camera->SetTargetRow(target.Y());
        }
        return;
    }
    const QGameManager* manager = QGameManager::Instance.Get();
    if (manager == nullptr || !manager->IsLavaShowing()) {
        camera->SetTargetRow(target.Y());
    }
}

engine::Routine QPlayer::move(Block target, MoveType kind, Ease ease) {
    float timer = 0.0f;
    if (previousMove != MoveType::FallInPlace) {
        OnPlayerMoveStart.Raise({target.X(), target.Y()});
    }
    followWithCamera(target);
    engine::Transform& body = transform();
    const engine::Vector3 destination = World::WorldPosition(target.X(), target.Y());
    if (kind == MoveType::Slide) {
        const engine::Vector3 delta = destination - World::WorldPosition(X(), Y());
        const float slideTime = DesignValues::Player::MoveDuration *
                                (PlayerManager::IsCritterEquipped(Critter::InkEye) ? 0.75f : 1.0f);
        // A slide along one row runs evenly. One that also drops eases out sideways while it
        // speeds up downward, which bends its path.
        const bool level = std::abs(delta.y) < 0.01f;
        auto across = engine::tween::DOMoveX(body, delta.x, slideTime)
                          .SetRelative()
                          .SetEase(level ? Ease::Linear : Ease::OutQuint);
        auto down = engine::tween::DOMoveY(body, delta.y, slideTime).SetRelative().SetEase(Ease::InCubic);
        // Each slide step has a holder of its own, so it never lifts another source's invincibility.
        const auto holder = std::make_shared<int>(0);
        AddInvincible(holder.get());
        canCountDuckUnderSlime = true;
        co_await waitGameTime(timer, slideTime * DesignValues::Player::SlideInvincibleRatio);
        // With InkEye equipped and the touch held, this holder lasts to the end of the step;
        // otherwise it ends here and the remainder runs without it.
        if (!(PlayerManager::IsCritterEquipped(Critter::InkEye) && QInputManager::RawTouchHeld)) {
            RemoveInvincible(holder.get());
        }
        canCountDuckUnderSlime = false;
        timer = 0.0f;
        co_await waitGameTime(timer, slideTime * DesignValues::Player::SlideInvincibleRemainder);
        // Completing the tweens puts the body on the target even if the wait ended a frame before
        // they did.
        across.Complete();
        down.Complete();
        RemoveInvincible(holder.get());
    } else if (kind == MoveType::Fall) {
        auto drop = engine::tween::DOMove(body, destination, DesignValues::Player::FallDurationPerBlock)
                        .SetEase(Ease::Linear);
        co_await waitGameTime(timer, DesignValues::Player::FallDurationPerBlock);
        drop.Complete();
    } else {
        auto hop = engine::tween::DOJump(body, destination, jumpHeight, 1, DesignValues::Player::MoveDuration)
                       .SetEase(ease);
        co_await waitGameTime(timer, DesignValues::Player::MoveDuration);
        hop.Complete();
    }
    CompletePlayerMovementToBlock(target, false);
}

engine::Routine QPlayer::jump(Block target) {
    const unsigned action = actionsStarted;
    doAnimation(MoveType::Jump, 0);
    moveTime = DesignValues::Player::MoveDuration;
    PlayJumpSound();
    co_await move(target, MoveType::Jump, Ease::OutQuad);
    completeActionOf(action);
}

engine::Routine QPlayer::fall(Block target, MoveType kind) {
    const unsigned action = actionsStarted;
    World& world = *World::Instance();
    bool firstAttempt = true;
    while (true) {
        int landing = LandingRow(world, target.X(), target.Y());
        if (!IsSolid(world, target.X(), landing)) {
            // With no solid cell below, the player slides in place if nothing has moved yet, or
            // ends the action if a continued move led here. Only a fall in place goes on, down to
            // row 0.
            if (previousMove != MoveType::FallInPlace) {
                if (firstAttempt) {
                    co_await slideInPlace();
                } else {
                    completeActionOf(action);
                }
                co_return;
            }
            landing = 0;
        }
        moveTime = DesignValues::Player::MoveDuration;
        const int height = target.Y() - landing;
        if (firstAttempt) {
            doAnimation(kind, height);
            if (kind == MoveType::Slide) {
                doSlideFx(false);
            } else {
                PlayJumpSound();
            }
            firstAttempt = false;
        }
        // Kept from before the move, which changes X() and Y().
        const int startingRow = Y();
        const int offset = target.X() - X();
        co_await move(target, kind, Ease::Linear);
        Block landedOn = target;
        while (landing < target.Y()) {
            // The whole drop minus the time of the first move: from row 6 to row 3 that is 3 fall
            // durations less one MoveDuration.
            moveTime = static_cast<float>(startingRow - landing) * DesignValues::Player::FallDurationPerBlock -
                       DesignValues::Player::MoveDuration;
            while (target.Y() > landing) {
                // One row per move, so each cell passed is committed and gets its events and door
                // checks.
                target = world.GetBlock(target.X(), target.Y() - 1);
                landedOn = target;
                co_await move(target, MoveType::Fall, Ease::OutQuad);
            }
            // A brittle or phase block may have gone while the player fell onto it.
            if (Block::IsOnOffHazardBlock(landedOn) && !IsSolid(world, landedOn.X(), landedOn.Y())) {
                // A lower landing keeps the outer loop falling; an unchanged one ends it.
                landing = LandingRow(world, landedOn.X(), landedOn.Y());
            }
        }
        const std::optional<Block> next = getInkSlideBlock(world.GetBlock(target.X(), target.Y()), kind, offset);
        if (!next) {
            break;
        }
        target = *next;
    }
    if (kind != MoveType::Slide) {
        completeActionOf(action);
    }
}

void QPlayer::CompletePlayerMovementToBlock(const Block& block, bool fromElevator) {
    // Compared before MovePlayer below, while Y() still gives the old row.
    if (block.Y() < Y()) {
        PlayerManager::OnPlayerFall.Raise();
    }
    World* world = World::Instance();
    const BlockData* record = world != nullptr ? world->GetBlockData(block.X(), block.Y()) : nullptr;
    if (record != nullptr && record->Solid()) {
        PlayerManager::OnPlayerLand.Raise();
    }
    if (world != nullptr) {
        world->MovePlayer(block.X(), block.Y());
    }
    transform().SetPosition(World::WorldPosition(block.X(), block.Y()));
    // lastKnownSafeSpot is where OnRevive puts the player; here only an elevator's arrival moves
    // it.
    if (fromElevator) {
        lastKnownSafeSpot = {block.X(), block.Y()};
    }
    OnPlayerMoveEnd.Raise({block.X(), block.Y()});
    tryEnteringSecretRoomDoor();
    tryEnteringElevator();
    tryMovingThroughPortal();
}

} // namespace game
