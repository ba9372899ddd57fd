/*
 * Runs a critter in one of two modes, split by the follower flag. A wild one gets a behaviour,
 * compares its cell with the player's to become alerted, and then switches to hopping back. A
 * follower has no such choice: the player's step event fills followerTargets, and a single
 * coroutine drains that queue, turning each target into a move action. Both modes end in hop,
 * which turns NextBlock into clips and tweens. The queue, followRoutine and CurrentlyMoving
 * together decide whether a new step starts a replay or just waits, so code that stops a follower
 * has to reset them together.
 */
#include "game/creatures/QCritter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "game/creatures/AgentAction.h"
#include "game/creatures/AgentBehavior.h"
#include "game/creatures/AgentWorld.h"
#include "game/creatures/QCritterManager.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QSkeletonColorAdjustZub2.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/DesignValues.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDifficultyManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdlib>

namespace game {

namespace {

using engine::tween::Ease;
namespace Tuning = DesignValues::Critter;

// The player's cell minus the critter's, or nothing without a player.
bool PlayerDelta(const QAgent& agent, int& dx, int& dy) {
    // On a false return dx and dy are left untouched, so callers test the result before reading
    // them.
    const QPlayer* player = QPlayer::Instance.Get();
    if (player == nullptr) {
        return false;
    }
    dx = player->X() - agent.X();
    dy = player->Y() - agent.Y();
    return true;
}

bool PlayerAlive() {
    const QPlayer* player = QPlayer::Instance.Get();
    return player != nullptr && player->Alive;
}

float ZudododedFactor() {
    return QDifficultyManager(DifficultyInputs{PlayerManager::World, PlayerManager::TotalHeight(),
                                               PlayerManager::IsCritterEquipped(Critter::Zudododed)})
        .zudododedSpeedModifier();
}

} // namespace

void QCritter::Initialize(int x, int y, MoveDirection facing, int agentId) {
    // Set ahead of the base call because applyCritterScale reads Facing for the sign of the x
    // scale.
    Facing = facing;
    applyCritterScale();
    liftSkeletonForScale();
    QAgent::Initialize(x, y, facing, agentId);
    ChooseBehavior(std::make_shared<Idle3NoAlertBehavior>(*this));
    follower = false;
}

void QCritter::InitializeFollower(int x, int y, MoveDirection facing, int followerSlot, int agentId) {
    QAgent::Initialize(x, y, facing, agentId);
    applyCritterScale();
    liftSkeletonForScale();
    follower = true;
    // Has to be set before the position, the offset and the shade below, which all read it.
    // Equipped slot 0 becomes 1, so even the first follower stands off the cell and is darkened by
    // one FadePerSlot.
    FollowerSlot = followerSlot + 1;
    transform().SetPosition(transform().position() + GetFollowerOffset());
    Behavior = std::make_shared<FollowPlayerBehavior>(*this);
    if (QPlayer* player = QPlayer::Instance.Get()) {
        player->OnPlayerMoveStart.Add(this, &QCritter::onPlayerMoveStart);
    }
    const float shade = 1.0f - Tuning::FadePerSlot * static_cast<float>(FollowerSlot);
    if (auto* tint = GetComponentInChildren<QSkeletonColorAdjustZub2>()) {
        tint->UpdateColor({shade, shade, shade, 1.0f});
    }
    if (auto* renderer = GetComponentInChildren<engine::MeshRenderer>()) {
        // Later slots get lower orders: 0, -1 and -2 for slots 0 to 2.
        renderer->SetSortingOrder(-followerSlot);
    }
}

// The sign of the facing stays in x, so a critter made facing left shows facing left at once.
void QCritter::applyCritterScale() {
    const engine::Vector3 scale = transform().localScale();
    const float sign = Facing == MoveDirection::Left ? -1.0f : 1.0f;
    transform().SetLocalScale({Tuning::Scale * sign, Tuning::Scale, scale.z});
}

// The body keeps its offset in world units under the smaller scale.
void QCritter::liftSkeletonForScale() {
    if (auto* skeleton = GetComponentInChildren<engine::skeleton::SkeletonAnimation>()) {
        engine::Vector3 offset = skeleton->transform().localPosition();
        // With a scale of 0.5, an offset of 10 becomes 20, which the parent scale brings back to
        // 10. Each call divides again, so this may run only once per critter.
        offset.y /= Tuning::Scale;
        skeleton->transform().SetLocalPosition(offset);
    }
}

void QCritter::Start() {
    if (!follower) {
        QEffectsPool::CreateCritterTrailFX(transform());
    }
}

void QCritter::OnDestroy() {
    DisconnectCritterFollower();
}

void QCritter::ReleaseAgent() {
    if (QCritterManager* manager = QCritterManager::Instance.Get()) {
        manager->ReleaseCritter(this);
        // Without this return the critter would be stopped and destroyed a second time; the lines
        // below are for when no manager exists.
        return;
    }
    StopMovingRoutine();
    engine::Destroy(gameObject());
}

void QCritter::checkForAlert() {
    const bool wasAlerted = Alerted;
    QAgent::checkForAlert();
    // Goes on only at the change from not alerted to alerted, so the sound and the back hop happen
    // once per alert rather than at each check.
    if (wasAlerted || !Alerted) {
        return;
    }
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->PlayCritterAlertSFX(transform().position());
    }
    ChooseBehavior(std::make_shared<BackHopBehavior>(*this));
}

bool QCritter::isWithinAlertRange() {
    int dx = 0;
    int dy = 0;
    // Both axes must be in range here, while isWithinSafeRange needs just one axis to be far
    // enough. Without a player both return false, so a critter is then neither alarmed nor safe.
    return PlayerDelta(*this, dx, dy) && std::abs(dx) <= Tuning::AlertRangeHorizontal &&
           std::abs(dy) <= Tuning::AlertRangeVertical;
}

bool QCritter::isWithinSafeRange() {
    int dx = 0;
    int dy = 0;
    return PlayerDelta(*this, dx, dy) &&
           (std::abs(dx) >= Tuning::SafeRangeHorizontal || std::abs(dy) >= Tuning::SafeRangeVertical);
}

float QCritter::GetSpeedModifier() {
    if (follower) {
        // Followers skip the difficulty and alert factors, so their pace stays constant.
        return Tuning::FollowerSpeedModifier;
    }
    return ZudododedFactor() * (Alerted ? Tuning::AlertedSpeedModifier : Tuning::BaseSpeedModifier);
}

void QCritter::hop(float& total, float& jumpEnd, bool) {
    // Finishes an earlier tween at its end point, so the new hop doesn't start from mid-air or
    // compete with it for the position.
    engine::tween::CompleteTweensOf(transform());
    const float speed = GetSpeedModifier();
    const bool correcting = Is<CorrectPositionBehavior>(Behavior);
    const bool quick = follower || correcting || Is<BackHopBehavior>(Behavior);
    float a = quick ? Tuning::BackHopDuration : MoveDuration();
    if (!follower) {
        // The height difference is signed: two blocks up adds two JumpDurationPerBlock, one block
        // down takes one away.
        a += static_cast<float>(NextBlock.Y() - CurrentBlock.Y()) * JumpDurationPerBlock();
    }
    if (!follower && PlayerAlive()) {
        if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
            audio->PlayCritterJumpSFX(transform().position());
        }
    }

    jumpEnd = PlayJumpClips(a, 0, false, follower ? 1.0f : speed);
    // The clips give back the length of their end part, and the wild tweens cover only what is
    // left. With a at 0.5 and jumpEnd at 0.1, the body travels for 0.4.
    total = a - jumpEnd;

    engine::Transform& body = transform();
    // A correction lands on CurrentBlock, not NextBlock: a low hop, a third of the usual height,
    // back onto the critter's own cell.
    if (correcting) {
        engine::tween::DOJump(body, World::WorldPosition(CurrentBlock.X(), CurrentBlock.Y()), TweenJumpHeight() / 3.0f,
                              1, total)
            .SetTimeScale(speed);
        return;
    }
    if (follower) {
        // Adding jumpEnd back makes the tween last the whole of a, unlike the wild hop. The offset
        // keeps the follower beside the cell on landing.
        engine::tween::DOJump(body, World::WorldPosition(NextBlock.X(), NextBlock.Y()) + GetFollowerOffset(),
                              TweenJumpHeight(), 1, total + jumpEnd);
        return;
    }
    const engine::Vector3 landing = World::WorldPosition(NextBlock.X(), NextBlock.Y());
    // The sideways move waits for a tenth of the time and then takes the other nine tenths, so it
    // ends with total. For a total of 0.4 it starts at 0.04 and runs for 0.36.
    engine::tween::DOMoveX(body, landing.x, 0.9f * total)
        .SetDelay(0.1f * total)
        .SetEase(Ease::InQuad)
        .SetTimeScale(speed);
    TweenHopHeight(landing.y, total, Tuning::JumpUpTweenRatio, speed);
}

engine::Vector3 QCritter::GetFollowerOffset() const {
    // The numeric value of Facing supplies the sign. With a value of 1 and slot 2, x becomes -2 *
    // XOffsetPerSlot.
    const float side = static_cast<float>(static_cast<int>(Facing) * FollowerSlot);
    return {-side * Tuning::XOffsetPerSlot, 0.0f, 0.0f};
}

void QCritter::CorrectOffsetInstantly() {
    // Tweens are completed first; one still running would pull the body away from the position set
    // at the end.
    engine::tween::CompleteTweensOf(transform());
    StopFollowerRoutines();
    // A stopped routine can't clear this itself, and while it is true onPlayerMoveStart would
    // queue steps without ever starting a replay.
    CurrentlyMoving = false;
    CurrentMoveType = MoveType::None;
    SetClip("Idle", true, GetSpeedModifier());
    followerTargets.clear();
    transform().SetPosition(World::WorldPosition(X(), Y()) + GetFollowerOffset());
}

// The replay's handle is cleared too: a stale handle would keep every later step waiting in the queue.
void QCritter::StopFollowerRoutines() {
    StopMovingRoutine();
    const engine::Ref<engine::Component> self(this);
    EngineUtilities::SafeStopRoutine(self, actionRoutine);
    EngineUtilities::SafeStopRoutine(self, followRoutine);
}

void QCritter::DisconnectCritterFollower() {
    if (QPlayer* player = QPlayer::Instance.Get()) {
        player->OnPlayerMoveStart.Remove(this, &QCritter::onPlayerMoveStart);
    }
}

void QCritter::ReleaseFollower() {
    // Without a manager nothing happens, whereas ReleaseAgent then destroys the critter itself.
    if (QCritterManager* manager = QCritterManager::Instance.Get()) {
        manager->ReleaseCritterFollower(this);
    }
}

void QCritter::onPlayerMoveStart(Vector2Int to) {
    if (!gameObject().activeInHierarchy()) {
        engine::Log::Info(engine::Format("{0}: onPlayerMoveStart called while the follower is inactive; step dropped",
                                         gameObject().name()));
        return;
    }
    followerTargets.push_back(to);
    const QPlayer* player = QPlayer::Instance.Get();
    const bool inElevator = player != nullptr && player->InElevator;
    // A step that can't start a replay stays queued. Steps taken in an elevator are therefore
    // replayed, in order, once a later step arrives outside it.
    if (!followRoutine.IsRunning() && !CurrentlyMoving && !inElevator) {
        followRoutine = StartRoutine(waitAndMoveToPlayer());
    }
}

engine::Routine QCritter::waitAndMoveToPlayer() {
    const float delay = Tuning::MoveDelayInitial + Tuning::MoveDelayPerSlot * static_cast<float>(FollowerSlot);
    float waited = 0.0f;
    // Waits at least one frame, even for a delay of zero. Later slots wait longer, which staggers
    // the followers; slot 3 waits MoveDelayInitial plus three times MoveDelayPerSlot.
    do {
        co_await engine::NextFrame{};
        waited += KXTime::deltaTime();
    } while (waited < delay);
    // The delay applies once per run: steps queued during a move are picked up here and follow on
    // directly.
    while (!followerTargets.empty()) {
        Behavior = std::make_shared<FollowPlayerBehavior>(*this);
        const Vector2Int target = followerTargets.front();
        followerTargets.pop_front();
        NextBlock = AgentWorld::GetBlock(target.x, target.y);
        // A purely vertical step keeps the old facing, and with it the side the follower stands
        // on.
        if (target.x != X()) {
            UpdateFacing(X() < target.x ? MoveDirection::Right : MoveDirection::Left);
        }
        const engine::RoutineHandle step = SetAndPerformActionRoutine(std::make_shared<MoveToAction>(*this));
        co_await step;
    }
    // Clears the handle so that the next player step can start a new replay.
    followRoutine.Reset();
}

} // namespace game
