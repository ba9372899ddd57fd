/*
 * Times and animates an agent's moves and handles blocks that vanish during them. A move works out
 * its duration from the drop, fits the clips to it and starts a tween of the body; the grid cell
 * changes later, through MoveToNextBlock. Durations come back through reference parameters, so
 * callers set them to 0 first. When a block falls, HandleFallAt finds out whether it was the
 * agent's own or its target, and BlockFall decides whether the move goes on, is replaced or ends
 * in a hang followed by fallCheck.
 */
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "game/creatures/AgentAction.h"
#include "game/creatures/AgentBehavior.h"
#include "game/creatures/AgentWorld.h"
#include "game/creatures/GroundEnemyActions.h"
#include "game/creatures/GroundEnemyBehaviors.h"
#include "game/creatures/QAgent.h"
#include "game/creatures/QCritter.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/feedback/SkeletonUtilities.h"
#include "game/framework/DesignValues.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/KXTime.h"
#include "game/player/QPlayer.h"
#include "game/world/World.h"

#include <cmath>

namespace game {

namespace {

using engine::tween::Ease;

// Base seconds of a follower's fall, used in place of MoveDuration.
constexpr float kFollowerFallBase = 0.3f;

int Frame() {
    return engine::Time::frameCount();
}

std::string_view Name(MoveDirection direction) {
    return direction == MoveDirection::Left ? "Left" : direction == MoveDirection::Right ? "Right" : "None";
}

bool PlayerAlive() {
    const QPlayer* player = QPlayer::Instance.Get();
    return player != nullptr && player->Alive;
}

} // namespace

float QAgent::ClipLength(std::string_view clip) const {
    const engine::skeleton::SkeletonAnimation* animator = Animator();
    // Without a skeleton the length is 0, which SafeRatio turns into a zero wait or scale.
    return animator != nullptr ? SkeletonUtilities::GetTimeForClip(*animator, clip) : 0.0f;
}

engine::skeleton::TrackEntry QAgent::SetClip(std::string_view clip, bool loop, float timeScale) {
    engine::skeleton::SkeletonAnimation* animator = Animator();
    if (animator == nullptr) {
        return {};
    }
    const engine::skeleton::TrackEntry entry = animator->state().SetAnimation(0, clip, loop);
    entry.SetTimeScale(timeScale);
    return entry;
}

engine::skeleton::TrackEntry QAgent::QueueClip(std::string_view clip, bool loop, float timeScale) {
    engine::skeleton::SkeletonAnimation* animator = Animator();
    if (animator == nullptr) {
        return {};
    }
    const engine::skeleton::TrackEntry entry = animator->state().AddAnimation(0, clip, loop, 0.0f);
    entry.SetTimeScale(timeScale);
    return entry;
}

engine::Vector3 QAgent::TargetPosition(const Block& block) const {
    engine::Vector3 position = World::WorldPosition(block.X(), block.Y());
    if (Follower()) {
        const auto* critter = dynamic_cast<const QCritter*>(this);
        const int slot = critter != nullptr ? critter->FollowerSlot : 0;
        // Shifts a follower against its facing: slot 2 with a facing value of 1 moves x by minus
        // two offsets, and slot 0 stays on the column.
        position.x -= static_cast<float>(static_cast<int>(Facing) * slot) * DesignValues::Critter::XOffsetPerSlot;
    }
    return position;
}

float QAgent::HangTime() const {
    // Agents that are not ground enemies share the critter's value.
    return dynamic_cast<const QGroundEnemy*>(this) != nullptr ? DesignValues::GroundEnemy::Hangtime
                                                               : DesignValues::Critter::Hangtime;
}

void QAgent::Walk(float& total) {
    CurrentMoveType = MoveType::Walk;
    // A walk has no use for the end clip's time, so that result is dropped here.
    float unusedEnd = 0.0f;
    hop(total, unusedEnd, false);
}

void QAgent::Jump(float& total, float& jumpEnd, bool doAttack) {
    CurrentMoveType = MoveType::Jump;
    hop(total, jumpEnd, doAttack);
}

// The base hop starts no tween and leaves both times as the caller set them.
void QAgent::hop(float&, float&, bool) {}

void QAgent::Turn(float&) {}

void QAgent::FallSingle(float& total, float& jumpEnd, bool keepX) {
    // Finishes a running tween first, so the new one starts from where the last move would have
    // ended.
    engine::tween::CompleteTweensOf(transform());
    CurrentMoveType = MoveType::Fall;
    const int drop = CurrentBlock.Y() - NextBlock.Y();
    const float speed = GetSpeedModifier();
    const bool fallingInPlace = Is<FallInPlaceBehavior>(Behavior);
    // Must come before flail below, which sets InFlail: the base time is given once, at the start
    // of a fall in place. A follower dropping 2 rows at 0.15 per row then takes 0.3 + 0.3 = 0.6,
    // and a later step while flailing adds only its rows.
    if (!InFlail && Follower() && fallingInPlace) {
        total = kFollowerFallBase;
    }
    total += static_cast<float>(drop) * FallDurationPerBlock();
    // Without a solid landing there is no end clip to wait for, and jumpEnd keeps the caller's
    // value.
    if (NextBlock.Solid()) {
        jumpEnd = SafeRatio(ClipLength(JumpEndClip), speed);
    }
    if (!InFlail && fallingInPlace) {
        flail(0.0f);
    }
    engine::Vector3 target = TargetPosition(NextBlock);
    // Drops the body straight down from where it is, even if that is off the column's centre.
    if (keepX) {
        target.x = transform().localPosition().x;
    }
    engine::tween::DOMove(transform(), target, total).SetEase(Ease::Linear).SetTimeScale(speed);
}

void QAgent::flail(float) {
    // Stays set until MoveToNextBlock reaches a solid block.
    InFlail = true;
    if (dynamic_cast<QCritter*>(this) != nullptr) {
        SetClip(JumpStartClip, false, 2.0f);
    } else {
        SetClip("Walk", true, 7.0f);
    }
}

void QAgent::Fall(float& total, float& jumpEnd, bool doAttack) {
    engine::tween::CompleteTweensOf(transform());
    CurrentMoveType = MoveType::Fall;
    const int drop = CurrentBlock.Y() - NextBlock.Y();
    const float base = Follower() ? kFollowerFallBase : MoveDuration();
    const float speed = GetSpeedModifier();
    // A drop of 0 or 1 takes the base alone. With a base of 0.4 and 0.15 per row, a drop of 3
    // takes 0.4 + 0.45 = 0.85.
    const float t = drop < 2 ? base : base + static_cast<float>(drop) * FallDurationPerBlock();

    jumpEnd = PlayJumpClips(t, drop, doAttack, Follower() ? 1.0f : speed);
    // For a follower the end clip's time is taken out of the total and reported in jumpEnd alone,
    // so the two together make t.
    total = Follower() ? t - jumpEnd : t;

    if (playFallSound() && PlayerAlive()) {
        if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
            const auto* critter = dynamic_cast<const QCritter*>(this);
            if (dynamic_cast<const QGroundEnemy*>(this) != nullptr) {
                audio->PlayEnemyJumpSFX(transform().position());
            } else if (critter != nullptr && !Follower()) {
                audio->PlayCritterJumpSFX(transform().position());
            }
        }
    }

    engine::Transform& body = transform();
    // A deep drop has two legs: an arc to the front cell on the starting level during base, then a
    // straight fall for the rest. In the example of 0.85 these are 0.4 and 0.45.
    if (drop > 1) {
        // The callback runs later, when the body may be gone, so it holds a reference it can test.
        // Landing, rest and speed are copied now, as the locals will have ended by then.
        const engine::Ref<engine::Transform> bodyRef(body);
        const engine::Vector3 landing = TargetPosition(NextBlock);
        const float rest = total - base;
        engine::tween::DOJump(body, TargetPosition(GetInFrontBlock()), TweenJumpHeight(), 1, base)
            .SetTimeScale(speed)
            .OnComplete([bodyRef, landing, rest, speed] {
                if (engine::Transform* moved = bodyRef.Get()) {
                    engine::tween::DOMove(*moved, landing, rest).SetEase(Ease::Linear).SetTimeScale(speed);
                }
            });
    } else {
        // Adds back what was taken out above, so a follower's arc lasts the full t.
        const float arc = Follower() ? total + jumpEnd : total;
        engine::tween::DOJump(body, TargetPosition(NextBlock), TweenJumpHeight() * 1.5f, 1, arc).SetTimeScale(speed);
    }
}

void QAgent::GetJumpAnimationClips(std::string_view& start, std::string_view& middle, std::string_view& end, bool) {
    start = JumpStartClip;
    middle = JumpMiddleClip;
    end = JumpEndClip;
}

void QAgent::TweenHopHeight(float landingY, float duration, float upShare, float speed) {
    engine::Transform& body = transform();
    // With a duration of 0.4 and an upShare of 0.25 the body rises for 0.1 and falls for 0.3, so
    // upShare must lie between 0 and 1. Naming the body as target lets calls that complete or kill
    // its tweens find this sequence.
    engine::tween::Sequence::Create()
        .Append(engine::tween::DOMoveY(body, landingY + TweenJumpHeight(), upShare * duration)
                    .SetEase(engine::tween::Ease::OutQuad))
        .Append(engine::tween::DOMoveY(body, landingY, (1.0f - upShare) * duration)
                    .SetEase(engine::tween::Ease::InQuad))
        .SetTimeScale(speed)
        .SetTarget(body);
}

float QAgent::PlayJumpClips(float duration, int fallHeight, bool doAttack, float speed) {
    std::string_view startClip;
    std::string_view middleClip;
    std::string_view endClip;
    GetJumpAnimationClips(startClip, middleClip, endClip, doAttack);
    float s = 0.0f;
    float m = 0.0f;
    float e = 0.0f;
    getAnimTimeScale(duration, s, m, e, fallHeight);
    SetClip(startClip, false, s * speed);
    QueueClip(middleClip, false, m * speed);
    // The end clip is not started here; the caller gets its playing time. A clip of 0.2 at scale 1
    // and speed 2 gives 0.1.
    return SafeRatio(ClipLength(endClip), e * speed);
}

void QAgent::getAnimTimeScale(float total, float& start, float& middle, float& end, int fallHeight) {
    std::string_view startClip;
    std::string_view middleClip;
    std::string_view endClip;
    GetJumpAnimationClips(startClip, middleClip, endClip, false);
    const float a = ClipLength(startClip);
    const float b = ClipLength(middleClip);
    const float c = ClipLength(endClip);
    // On level ground, or when the clips are longer than the move, one scale makes the three fill
    // the time: 0.6 of clips in 0.4 play at 1.5.
    if (fallHeight == 0 || a + b + c > total) {
        start = middle = end = SafeRatio(a + b + c, total);
        return;
    }
    start = 1.0f;
    end = 1.0f;
    // On a longer fall the middle clip alone is stretched over what remains after the start clip.
    // With a start of 0.1, a middle of 0.3 and a total of 0.85 it plays at 0.3 / 0.75 = 0.4.
    middle = SafeRatio(b, total - a);
}

void QAgent::getAnimTimeScale(float total, float& start, float& middle, int fallHeight) {
    float end = 0.0f;
    getAnimTimeScale(total, start, middle, end, fallHeight);
}

float QAgent::GetEqualAnimTimeScale(std::initializer_list<std::string_view> clipNames, float total) const {
    float sum = 0.0f;
    for (const std::string_view clip : clipNames) {
        sum += ClipLength(clip);
    }
    return SafeRatio(sum, total);
}

void QAgent::HandleFallAt(int x, int y) {
    // The agent's own cell is tested first, so when NextBlock is the same cell the loss counts as
    // the agent's own ground. Blocks elsewhere are ignored.
    if (x == X() && y == Y()) {
        BlockFall(AgentWorld::GetBlock(x, y - 1), true);
    } else if (x == NextBlock.X() && y == NextBlock.Y()) {
        BlockFall(AgentWorld::GetBlock(x, y - 1), false);
    }
}

// Sorts the case by move type, by which block is gone and by the nearer column, and records the
// outcome in four flags. The flags are applied further down in a fixed order: abort, hang, flail,
// replace. The passed block is not used.
void QAgent::BlockFall(const Block&, bool srcDestroyed) {
    const float bodyX = transform().localPosition().x;
    const float fromStart = std::abs(World::WorldPosition(CurrentBlock.X(), 0).x - bodyX);
    const float fromTarget = std::abs(World::WorldPosition(NextBlock.X(), 0).x - bodyX);
    // At equal distances the agent counts as nearer its target.
    const bool closerToStart = fromStart < fromTarget;
    blockfallLog("{0} BlockFall: closer to start? {1}", Frame(), closerToStart);

    auto* enemy = dynamic_cast<QGroundEnemy*>(this);
    bool abort = false;
    bool hang = false;
    bool flails = false;
    bool replace = false;
    const bool anticipating = enemy != nullptr && Is<GroundEnemy::MoveAnticipationAction>(CurrentAction);
    // The agent has not left its block yet: losing that block makes it hang and flail, while
    // losing the target only calls for another move.
    if (CurrentMoveType == MoveType::None || anticipating) {
        if (srcDestroyed) {
            abort = hang = flails = true;
            blockfallLog("BlockFall: Anticipate/None/Idle SRC");
        } else {
            abort = replace = true;
            blockfallLog("BlockFall: Anticipate/None/Idle DEST");
        }
    } else if (enemy != nullptr && CurrentMoveType == MoveType::Walk) {
        if (srcDestroyed && closerToStart) {
            abort = hang = flails = true;
            blockfallLog("BlockFall: Walk SRC Start");
        } else if (srcDestroyed) {
            // No flag is set: past the middle the walk goes on to its target, which still stands.
            blockfallLog("BlockFall: Walk SRC End");
        } else if (closerToStart) {
            abort = replace = true;
            blockfallLog("BlockFall: Walk DEST Start");
        } else {
            // Makes the lost target the current block before the abort, so that the fallCheck
            // after the hang tests that cell and not the one the enemy left.
            MoveToNextBlock();
            abort = hang = flails = true;
            blockfallLog("BlockFall: Walk DEST End");
        }
    } else if (CurrentMoveType == MoveType::Jump || CurrentMoveType == MoveType::Walk ||
               CurrentMoveType == MoveType::Fall) {
        // A move in the air is not cut short. If its target is gone the agent flails on to the
        // empty cell, and fallCheck takes over once the move has finished.
        flails = !srcDestroyed;
        blockfallLog(srcDestroyed ? "BlockFall: Jump/Fall SRC" : "BlockFall: Jump/Fall DEST");
    } else {
        blockfallLog("UNHANDLED BLOCKFALL CASE!!");
    }

    if (enemy != nullptr) {
        const MoveDirection before = Facing;
        // The enemy turns to the player as its ground goes; in the same column it keeps its
        // facing.
        if (const QPlayer* player = QPlayer::Instance.Get()) {
            if (player->X() < X() && Facing != MoveDirection::Left) {
                UpdateFacing(MoveDirection::Left);
            } else if (X() < player->X() && Facing != MoveDirection::Right) {
                UpdateFacing(MoveDirection::Right);
            }
            blockfallLog("QGroundEnemy Falling: PlayerX {0} EnemyX {1} EnemyFacing before {2} EnemyFacing after {3}",
                         player->X(), X(), Name(before), Name(Facing));
        }
    }

    if (abort) {
        // The tweens are killed without being completed, which leaves the body where it is instead
        // of moving it to the target.
        const std::size_t killed = engine::tween::KillTweensOf(transform(), false);
        blockfallLog("{0} ABORT CURRENT MOVE: {1} tweens killed", Frame(), killed);
        currentActionEnumerator.Reset();
        EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), actionRoutine);
        // The loop waits on the action just stopped, so it is stopped as well and stays so until
        // something starts it again.
        StopMovingRoutine();
        CurrentlyMoving = false;
    }
    float delay = 0.0f;
    bool fallCheckAfter = false;
    if (hang) {
        blockfallLog("{0} HANGTIME", Frame());
        delay = HangTime();
        fallCheckAfter = true;
        inHangtime = true;
        // Set again after the abort cleared it: while the agent hangs, this keeps fallCheck from
        // starting the fall early.
        CurrentlyMoving = true;
    }
    if (flails) {
        blockfallLog("{0} FLAIL", Frame());
        flail(0.0f);
    }
    if (inHangtime) {
        StartRoutine(resetHangtime(delay, fallCheckAfter));
    }
    if (replace) {
        blockfallLog("{0} REPLACE WITH MOVE", Frame());
        // Fills the queue before the loop starts, so the loop finds this move and has no need to
        // make a random choice.
        ChooseBehavior(std::make_shared<GroundEnemy::MoveBehavior>(*this));
        StartMovingRoutine();
    }
}

engine::Routine QAgent::resetHangtime(float delay, bool doFallCheck) {
    co_await KXTime::WaitForSeconds(delay);
    inHangtime = false;
    // Must be cleared before the call below, since fallCheck starts nothing while the agent counts
    // as moving.
    CurrentlyMoving = false;
    if (doFallCheck) {
        blockfallLog("{0} ResetHangtime: fallCheck, delay was {1}", Frame(), delay);
        fallCheck();
    }
}

} // namespace game
