/*
 * Carries one arriving block from warning to landing on a pooled marker. Initialize stores the
 * cell, the record and the mine that sent it, if any, then starts the flight coroutine: it blinks
 * the marker, launch sends out a copy of the block, join writes the record into the grid before or
 * at the end of the copy's flight, and end returns the copy and reports. The copy is only a
 * picture, so the cell stays as it was until join. OnDisable wipes listeners, record and mine for
 * the marker's next use.
 */
#include "game/runtime/QIncomingBlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/DesignValues.h"
#include "game/framework/KXTime.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/player/QPlayer.h"
#include "game/runtime/QHazardBlock.h"
#include "game/runtime/QMineBlock.h"
#include "game/runtime/QMineBlockManager.h"
#include "game/runtime/QTurretBlock.h"
#include "game/runtime/QWorldManager.h"
#include "game/world/World.h"

#include <cmath>

namespace game {

namespace {

constexpr float kFastBlinkFraction = 0.66f;
constexpr float kSlowBlinkRate = 3.0f;
constexpr float kFastBlinkRate = 9.0f;
constexpr float kHalfBlock = 96.0f;
constexpr float kLaunchDistance = 1000.0f;
constexpr float kArcHeight = 300.0f;

float JoinTime() {
    return DesignValues::IncomingBlock::LandTime * DesignValues::IncomingBlock::PercentToAddToWorld;
}

// Rises from 0 to 1 while the phase goes from 0 to 1, falls back while it goes to 2, and so on.
float PingPong(float phase) {
    // A phase of 0.4 gives 0.4, 1.4 gives 0.6 and 2.4 gives 0.4 again; a negative phase would not
    // fold back, since fmod keeps the sign.
    const float t = std::fmod(phase, 2.0f);
    return t <= 1.0f ? t : 2.0f - t;
}

QZubAudioManager* Audio() {
    return QZubAudioManager::Instance.Get();
}

} // namespace

QMineBlock* QIncomingBlock::MineBlock() const {
    return mineBlock_.Get();
}

QIncomingBlock* QIncomingBlock::Initialize(engine::GameObject& inst, BlockData blockData, int x, int y,
                                           bool asHazard, int forceDirection, QMineBlock* mineBlock) {
    auto* block = inst.GetComponent<QIncomingBlock>();
    if (block == nullptr) {
        return nullptr;
    }
    block->x_ = x;
    block->y_ = y;
    block->mineBlock_ = mineBlock;
    block->mineX_ = mineBlock != nullptr ? mineBlock->X() : 0;
    block->mineY_ = mineBlock != nullptr ? mineBlock->Y() : 0;
    block->incomingBlockData_ = std::move(blockData);
    block->isHazard_ = asHazard;
    // Started last, since flight reads the fields set above.
    block->StartRoutine(block->flight(forceDirection));
    return block;
}

void QIncomingBlock::OnDisable() {
    OnBlockLanded.Clear();
    incomingBlockData_.reset();
    mineBlock_.Reset();
}

void QIncomingBlock::setLayer(engine::GameObject& object, const char* layerName) {
    for (engine::Renderer* renderer : object.GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->SetSortingLayerName(layerName);
    }
}

// Without a mine or a manager the telegraph never waits.
bool QIncomingBlock::mineHoldsTelegraph() const {
    if (!mineBlock_) {
        return false;
    }
    const QMineBlockManager* mines = QMineBlockManager::Instance.Get();
    return mines != nullptr && mines->IsCellDisabled(mineX_, mineY_);
}

engine::Routine QIncomingBlock::flight(int forceDirection) {
    target_ = World::WorldPosition(x_, y_);
    transform().SetPosition(target_);
    if (sprite) {
        sprite->SetSprite(whiteSpriteName);
        sprite->SetEnabled(true);
    }
    bool goingToRed = true;
    float previous = 0.0f;
    float phase = 0.0f;
    const float telegraph = isHazard_ ? DesignValues::IncomingBlock::HazardTelegraphTime
                                      : DesignValues::IncomingBlock::HelperTelegraphTime;
    float timer = 0.0f;
    while (timer < telegraph) {
        // While held, neither the timer nor the phase moves on, so the blinking resumes where it
        // stopped and the full warning time is still served.
        if (!mineHoldsTelegraph()) {
            const float dt = KXTime::deltaTime();
            const float v = PingPong(phase);
            // The colour changes where the ping-pong value turns: red once it falls from 1, white
            // once it rises from 0. At rate 3 a turn comes about every 0.33 s, at rate 9 about
            // every 0.11 s.
            if (goingToRed && v < previous) {
                goingToRed = false;
                if (sprite) {
                    sprite->SetSprite(redSpriteName);
                }
            } else if (!goingToRed && v > previous) {
                goingToRed = true;
                if (sprite) {
                    sprite->SetSprite(whiteSpriteName);
                }
            }
            previous = v;
            // Of a 3 s telegraph the first 1.98 s blink slowly and the last 1.02 s fast.
            const float rate = timer < kFastBlinkFraction * telegraph ? kSlowBlinkRate : kFastBlinkRate;
            phase += dt * rate;
            timer += dt;
        }
        co_await engine::NextFrame{};
    }

    OnTelegraphEnd.Raise(this);
    int s = forceDirection;
    // 0 leaves the side to chance; -1 brings the copy in from the left and 1 from the right.
    if (s == 0) {
        s = Zub2RandomUtilities::FiftyFifty() ? -1 : 1;
    }
    launch(s);
    co_await engine::NextFrame{};

    bool joined = false;
    timer = 0.0f;
    while (true) {
        timer += KXTime::deltaTime();
        const bool over = timer >= DesignValues::IncomingBlock::LandTime;
        // A frame that skips the join window still joins, before the end: no bridge block is lost.
        if (!joined && (timer > JoinTime() || over)) {
            joined = true;
            if (join(s)) {
                // Nothing was written to the grid, and false keeps end from calling
                // EnableFromFreeze on a turret.
                end(false);
                co_return;
            }
        }
        if (over) {
            end(true);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void QIncomingBlock::launch(int directionSign) {
    if (sprite) {
        sprite->SetEnabled(false);
    }
    World* world = World::Instance();
    // The block below gives up its top already at launch, while the record that covers it is
    // written later, in join.
    if (world != nullptr && world->GetBlock(x_, y_ - 1).Solid()) {
        if (BlockData* below = world->GetBlockData(x_, y_ - 1)) {
            below->SetTop(false);
        }
    }
    QWorldManager* view = QWorldManager::Instance.Get();
    // The record is passed along because the grid does not hold it yet.
    engine::GameObject* object = view != nullptr ? view->AcquireBlock(x_, y_, *incomingBlockData_) : nullptr;
    if (object != nullptr) {
        view->AddExtrasForBlock(x_, y_, *incomingBlockData_, *object);
        flying_ = object;
        if (auto* hazard = object->GetComponentInChildren<QHazardBlock>()) {
            flyingHazard_ = hazard;
            hazard->SetAsFakeBlock();
        }
        setLayer(*object, "Effects");
        doInAnimation(*object, target_, directionSign, DesignValues::IncomingBlock::LandTime);
    }
    if (QZubAudioManager* audio = Audio()) {
        audio->PlayIncomingBlockLaunchSFX();
    }
}

bool QIncomingBlock::join(int directionSign) {
    if (engine::GameObject* object = flying_.Get()) {
        setLayer(*object, "Blocks");
    }
    QEffectsPool::CreateBlockBreakFX(target_ - engine::Vector3{0, kHalfBlock, 0}, directionSign < 0);
    if (QZubAudioManager* audio = Audio()) {
        audio->PlayIncomingBlockLandSFX();
    }
    World* world = World::Instance();
    if (world == nullptr) {
        return true;
    }
    // Only a hazard needs support at landing; a helper block joins over an empty cell too, which
    // lets a bridge hang in the air.
    const bool vanish = isHazard_ && !world->GetBlock(x_, y_ - 1).Solid();
    QPlayer* player = QPlayer::Instance.Get();
    // The player's Y is the row of the block underfoot, so a player at row 7 is crushed by a block
    // bound for row 8.
    const bool crush = player != nullptr && player->X() == x_ && player->Y() + 1 == y_;
    if (vanish || crush) {
        if (crush) {
            const DeathType cause =
                incomingBlockData_->Meta().MineIncoming ? DeathType::Mine : DeathType::IncomingBlock;
            player->Die(cause, nullptr,
                        directionSign < 0 ? DeathFromDirection::Left : DeathFromDirection::Right);
        }
        // Stopped in mid-flight without a jump to the target. The handles are emptied too, so
        // stopTweens(true) in end has nothing left to complete.
        stopTweens(false);
        return true;
    }
    QWorldManager* view = QWorldManager::Instance.Get();
    // A cell that showed an object (a coin) gives it back before its record is replaced.
    if (view != nullptr) {
        for (const int dy : {-1, 0, 1}) {
            view->ReleaseBlock(x_, y_ + dy);
        }
    }
    // Not moved out, because the listener of OnBlockLanded still reads the record's meta.
    world->SetBlock(x_, y_, *incomingBlockData_);
    // Taken anew after the write, so the objects show the stored record and the changed top of the
    // cell below.
    if (view != nullptr) {
        for (const int dy : {-1, 0, 1}) {
            view->AcquireBlock(x_, y_ + dy);
        }
    }
    return false;
}

void QIncomingBlock::end(bool flightCompleted) {
    if (flightCompleted) {
        if (auto* turret = dynamic_cast<QTurretBlock*>(flyingHazard_.Get())) {
            turret->EnableFromFreeze();
        }
    }
    // A reused block must not go on wobbling in the grid.
    stopTweens(true);
    if (engine::GameObject* object = flying_.Get()) {
        if (QWorldManager* view = QWorldManager::Instance.Get()) {
            view->ReleaseBlockRaw(*object);
        }
    }
    flying_.Reset();
    flyingHazard_.Reset();
    // Raised last, because the listener gives the marker back to its pool.
    OnBlockLanded.Raise(this);
}

void QIncomingBlock::stopTweens(bool complete) {
    for (engine::tween::Sequence* sequence : {&moveSequence_, &scaleSequence_, &rotateSequence_}) {
        sequence->Kill(complete);
        *sequence = engine::tween::Sequence();
    }
}

void QIncomingBlock::doInAnimation(engine::GameObject& object, const engine::Vector3& targetPosition,
                                   int directionSign, float time) {
    using engine::tween::Ease;
    engine::Transform& t = object.transform();
    const float s = static_cast<float>(directionSign);
    t.SetPosition(targetPosition + engine::Vector3{kLaunchDistance * s, 0, 0});
    moveSequence_ = engine::tween::Sequence::Create();
    // Both legs take half the time, so the bounce on the target ends with the flight.
    moveSequence_
        .Append(engine::tween::DOMove(t, targetPosition + engine::Vector3{0, kArcHeight, 0}, time / 2)
                    .SetEase(Ease::OutQuad))
        .Append(engine::tween::DOMove(t, targetPosition, time / 2).SetEase(Ease::OutBounce));
    // Largest at the top of the arc and back to normal size at three quarters of the time.
    scaleSequence_ = engine::tween::Sequence::Create();
    scaleSequence_.Append(engine::tween::DOScale(t, 2.5f, time / 2).SetEase(Ease::OutQuad))
        .Append(engine::tween::DOScale(t, 1.0f, time / 4).SetEase(Ease::OutQuad));
    // The last turn runs 0.2 s past the flight; stopTweens(true) in end completes it, so the
    // object goes back at angle 0.
    rotateSequence_ = engine::tween::Sequence::Create();
    rotateSequence_.Append(engine::tween::DORotate(t, 15.0f * s, time / 2).SetEase(Ease::OutSine))
        .Append(engine::tween::DORotate(t, -5.0f * s, time / 2).SetEase(Ease::OutExpo))
        .Append(engine::tween::DORotate(t, 0.0f, 0.2f).SetEase(Ease::OutBack));
}

} // namespace game
