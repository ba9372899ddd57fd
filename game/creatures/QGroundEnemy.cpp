/*
 * Turns a ground enemy's decisions into clips, tweens and tints on top of QAgent. Initialize
 * places the enemy and gives it an idle behavior; later ones come from chooseRandomBehavior or
 * from checkForAlert, which forces a hop when the enemy notices the player. Walk, hop and Turn
 * start their animation and return at once, reporting a duration through total. Movement tweens
 * belong to the transform and tint tweens to the component, so either group can be stopped without
 * the other. Die ends both routines and movement and returns the wait after which the enemy may be
 * released.
 */
#include "game/creatures/QGroundEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "game/creatures/AgentAction.h"
#include "game/creatures/AgentBehavior.h"
#include "game/creatures/GroundEnemyBehaviors.h"
#include "game/creatures/QEnemyManager.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/DesignValues.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/KXTime.h"
#include "game/framework/ListExtensions.h"
#include "game/framework/QDifficultyManager.h"
#include "game/framework/QRoutine.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace game {

namespace {

using engine::tween::Ease;
namespace Tuning = DesignValues::GroundEnemy;

// The knock takes 0.25 s and the drop 0.5 s, so the death motion ends at 0.75 s. kDeathWait must
// stay above that sum, or the enemy would be released in mid-fall.
constexpr float kKnockDistance = Block::Size;
constexpr float kKnockTime = 0.25f;
constexpr float kKnockTilt = 50.0f;
constexpr float kDropTime = 0.5f;
constexpr float kDropBelowScreen = 500.0f;
constexpr float kDeathWait = 1.0f;

// Tint targets as red, green and blue; alpha is not tinted.
const engine::Vector3 kAttackEyes{1.0f, 0.35f, 0.35f};
const engine::Vector3 kAttackPupils{0.0f, 0.0f, 0.0f};
const engine::Vector3 kAttackBody{1.0f, 0.35f, 0.55f};
const engine::Vector3 kNormal{1.0f, 1.0f, 1.0f};

// Lets Die be a plain function that does its work at the call and returns only this wait.
engine::Routine WaitGameSeconds(float seconds) {
    co_await KXTime::WaitForSeconds(seconds);
}

// Returns a reference, so the tween setter can write through it. Channels run 0 to 2 and match x,
// y and z in ChannelOf.
float& Channel(engine::Color& colour, int channel) {
    return channel == 0 ? colour.r : channel == 1 ? colour.g : colour.b;
}

float ChannelOf(const engine::Vector3& v, int channel) {
    return channel == 0 ? v.x : channel == 1 ? v.y : v.z;
}

// The player's cell minus the enemy's, or nothing without a player.
bool PlayerDelta(const QAgent& agent, int& dx, int& dy) {
    const QPlayer* player = QPlayer::Instance.Get();
    if (player == nullptr) {
        return false;
    }
    // Distances carry no sign, so side and height order do not matter: an enemy at (3, 10) and a
    // player at (1, 14) give dx 2 and dy 4. Without a player both outputs stay untouched.
    dx = std::abs(player->X() - agent.X());
    dy = std::abs(player->Y() - agent.Y());
    return true;
}

} // namespace

float QGroundEnemy::CurrentSpeedModifier() {
    // Worked out afresh on each call, so the value follows the player's world, height and equipped
    // critter.
    return QDifficultyManager(DifficultyInputs{PlayerManager::World, PlayerManager::TotalHeight(),
                                               PlayerManager::IsCritterEquipped(Critter::Zudododed)})
        .GroundEnemySpeedModifier();
}

float QGroundEnemy::MoveDuration() const {
    return Tuning::MoveDuration;
}

float QGroundEnemy::JumpDurationPerBlock() const {
    return Tuning::JumpDurationPerBlock;
}

float QGroundEnemy::FallDurationPerBlock() const {
    return Tuning::FallDurationPerBlock;
}

void QGroundEnemy::Start() {
    fillSlotsToTint();
}

void QGroundEnemy::fillSlotsToTint() {
    // Cleared first so that a repeated fill does not list a slot twice. Without a loaded skeleton
    // the list stays empty and tinting has no effect.
    slotsToTint.clear();
    const auto* skeleton = GetComponentInChildren<engine::skeleton::SkeletonAnimation>();
    if (skeleton == nullptr || !skeleton->HasData()) {
        return;
    }
    for (const std::string_view name : TintSlots) {
        const int index = skeleton->skeleton().data().FindSlotIndex(name);
        // A slot name the skeleton lacks has a negative index and is left out.
        if (index >= 0) {
            slotsToTint.emplace_back(std::string(name), index);
        }
    }
}

// Expects a freshly instantiated object, since each call divides the body's offset again.
void QGroundEnemy::Initialize(int x, int y, MoveDirection facing, int agentId) {
    const engine::Vector3 scale = transform().localScale();
    transform().SetLocalScale({Tuning::Scale, Tuning::Scale, scale.z});
    // The body keeps its offset in world units under the larger scale.
    if (auto* skeleton = GetComponentInChildren<engine::skeleton::SkeletonAnimation>()) {
        engine::Vector3 offset = skeleton->transform().localPosition();
        // With a scale of 2, an offset of 10 becomes 5, which the scale brings back to 10 in world
        // units.
        offset.y /= Tuning::Scale;
        skeleton->transform().SetLocalPosition(offset);
    }
    QAgent::Initialize(x, y, facing, agentId);
    ChooseBehavior(std::make_shared<GroundEnemy::Idle3BlinkLastBehavior>(*this));
    // The listening flag keeps the handler from being added twice, which would schedule the
    // mirroring twice for each clip.
    if (engine::skeleton::SkeletonAnimation* animator = Animator(); animator != nullptr && !listening) {
        animator->state().OnStart().Add(this, &QGroundEnemy::onAnimationStart);
        listening = true;
    }
}

// Each behavior is one entry in the draw, so idle brings two and turning one. With everything
// allowed there are five entries above the speed threshold and four otherwise.
std::shared_ptr<AgentBehavior> QGroundEnemy::chooseRandomBehavior(bool allowIdle, bool allowMove, bool allowTurn) {
    std::vector<std::shared_ptr<AgentBehavior>> options;
    if (allowIdle) {
        options.push_back(std::make_shared<GroundEnemy::IdleSingleBehavior>(*this));
        options.push_back(std::make_shared<GroundEnemy::Idle3BlinkLastBehavior>(*this));
    }
    if (allowMove) {
        options.push_back(std::make_shared<GroundEnemy::MoveBehavior>(*this));
        if (CurrentSpeedModifier() > Tuning::Difficulty::BehaviorThreshold) {
            options.push_back(std::make_shared<GroundEnemy::Move3Behavior>(*this));
        }
    }
    if (allowTurn) {
        options.push_back(std::make_shared<GroundEnemy::TurnBehavior>(*this));
    }
    return ListExtensions::RandomElement(options);
}

void QGroundEnemy::ReleaseAgent() {
    if (QEnemyManager* manager = QEnemyManager::Instance.Get()) {
        // Going through the manager also takes the enemy off its list; destroying the object
        // directly is left for when there is no manager.
        manager->ReleaseEnemy(this);
        return;
    }
    engine::Destroy(gameObject());
}

// Not a coroutine: everything up to the return happens during the call, and only the wait is left
// to the caller. That wait must run on another component, because the enemy's own routines are
// stopped here. The caller checks that the enemy is alive, as killEnemy does.
engine::Routine QGroundEnemy::Die(engine::Vector3 collPosition, DeathType deathType, DeathFromDirection fromDirection) {
    Alive = false;
    auto& killed = PlayerManager::PlayerStats().TotalSlimeToadsKilled;
    // The count stops at the largest 32-bit value instead of overflowing.
    if (killed < std::numeric_limits<std::int32_t>::max()) {
        killed += 1;
    }
    OnGroundEnemyDeath.Raise(deathType);

    engine::Transform& body = transform();
    const engine::Vector3 p = body.position();
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->PlayEnemyDeathSFX(p);
    }
    QEffectsPool::CreateSlimeImpactFX(collPosition, fromDirection == DeathFromDirection::Right);

    // Must come before the death sequence is built, since that sequence also targets the body and
    // would be killed with the rest.
    engine::tween::KillTweensOf(body, false);
    StopAllRoutines();
    SetClip(deathClip, false, 1.0f);
    QueueClip(deathLoopClip, true, 1.0f);

    const engine::Camera* camera = engine::Camera::main();
    // The world height of the screen's lower edge; without a camera the fall is measured from the
    // enemy's own height.
    const float bottom = camera != nullptr ? camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f}).y : p.y;
    // Without a hit direction the enemy's facing stands in for it.
    const float dir = static_cast<float>(fromDirection == DeathFromDirection::NotApplicable
                                             ? static_cast<int>(Facing)
                                             : static_cast<int>(fromDirection));
    // The body flies against dir: a dir of 1 moves it one block towards smaller x, -1 one block
    // towards larger x.
    const float x = p.x - dir * kKnockDistance;
    const engine::Ref<engine::Transform> bodyRef(body);
    // The knock lifts the body to the row above its own while it tilts; the drop follows straight
    // down, past the lower edge of the screen. The rotation is reset at the end through a
    // reference, as the body may be gone by then.
    engine::tween::Sequence::Create()
        .Append(engine::tween::DOMove(body, {x, static_cast<float>(Y() + 1) * Block::Size, p.z}, kKnockTime)
                    .SetEase(Ease::OutQuad))
        .Join(engine::tween::DORotate(body, kKnockTilt * dir, kKnockTime))
        .Append(engine::tween::DOMove(body, {x, bottom - kDropBelowScreen, p.z}, kDropTime).SetEase(Ease::InQuad))
        .AppendCallback([bodyRef] {
            if (engine::Transform* t = bodyRef.Get()) {
                t->SetEulerAngles({0.0f, 0.0f, 0.0f});
            }
        })
        .SetTarget(body);
    return WaitGameSeconds(kDeathWait);
}

void QGroundEnemy::checkForAlert() {
    const bool wasAlerted = Alerted;
    QAgent::checkForAlert();
    // Only the change from calm to alerted goes on, so the sound and the hop come once per alert
    // and not on each check.
    if (wasAlerted || !Alerted) {
        return;
    }
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->PlayEnemyAlertSFX(transform().position());
    }
    ChooseBehavior(std::make_shared<GroundEnemy::AlertHopBehavior>(*this));
}

bool QGroundEnemy::isWithinAlertRange() {
    int dx = 0;
    int dy = 0;
    // Both distances must be in range to raise the alert, while in isWithinSafeRange one large
    // distance is enough. Without a player both tests are false, so the enemy is neither alerted
    // nor calmed.
    return PlayerDelta(*this, dx, dy) && dx <= Tuning::AlertRangeHorizontal && dy <= Tuning::AlertRangeVertical;
}

bool QGroundEnemy::isWithinSafeRange() {
    int dx = 0;
    int dy = 0;
    return PlayerDelta(*this, dx, dy) && (dx >= Tuning::SafeRangeHorizontal || dy >= Tuning::SafeRangeVertical);
}

void QGroundEnemy::Walk(float& total) {
    const float speed = GetSpeedModifier();
    total = Tuning::MoveDuration;
    CurrentMoveType = MoveType::Walk;
    // The clips and the tween carry the same speed factor, so animation and movement stay
    // together. At speed 2 both run twice as fast, while total remains the unscaled MoveDuration.
    const float scale =
        GetEqualAnimTimeScale({WalkStartClip, WalkLoopClip, WalkEndClip}, Tuning::MoveDuration) * speed;
    SetClip(WalkStartClip, false, scale);
    QueueClip(WalkLoopClip, false, scale);
    QueueClip(WalkEndClip, false, scale);
    engine::tween::DOMove(transform(), World::WorldPosition(NextBlock.X(), NextBlock.Y()), Tuning::MoveDuration)
        .SetEase(Ease::Linear)
        .SetTimeScale(speed);
}

void QGroundEnemy::hop(float& total, float& jumpEnd, bool doAttack) {
    // A movement still running is brought to its end first, so the hop starts from a settled
    // position and no older tween pulls at the body.
    engine::tween::CompleteTweensOf(transform());
    const float speed = GetSpeedModifier();
    const bool alertHop = Is<GroundEnemy::AlertHopBehavior>(Behavior);
    const bool correcting = Is<CorrectPositionBehavior>(Behavior);
    const float base = alertHop ? Tuning::AlertHopDuration
                       : correcting ? Tuning::CorrectPositionDuration
                                    : MoveDuration();
    // Each row between the two blocks adds to the hop, up or down: two rows make it base + 2 *
    // JumpDurationPerBlock.
    const int dy = std::abs(NextBlock.Y() - CurrentBlock.Y());
    const float duration = base + static_cast<float>(dy) * JumpDurationPerBlock();

    jumpEnd = PlayJumpClips(duration, 0, doAttack, speed);
    total = duration;

    const QPlayer* player = QPlayer::Instance.Get();
    // The alert hop is silent here because checkForAlert has just played the alert sound.
    if (player != nullptr && player->Alive && !alertHop) {
        if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
            audio->PlayEnemyJumpSFX(transform().position());
        }
    }

    // A correction hops back onto the centre of the enemy's own block.
    const Block& target = correcting ? CurrentBlock : NextBlock;
    const engine::Vector3 landing = World::WorldPosition(target.X(), target.Y());
    // The sideways move starts later the more rows are crossed, so the body clears the ledge
    // first. With dy 2 and a duration of 1 s it waits 0.2 s and takes 0.8 s, ending together with
    // the hop. At ten rows no time would be left for it.
    const float xDelay = static_cast<float>(dy) * duration * 0.1f;
    engine::Transform& body = transform();
    engine::tween::DOMoveX(body, landing.x, duration - xDelay)
        .SetDelay(xDelay)
        .SetEase(Ease::Linear)
        .SetTimeScale(speed);
    // Height has its own tween, separate from the x tween, so the arc and the even sideways motion
    // can have different easing.
    TweenHopHeight(landing.y, duration, Tuning::JumpUpTweenRatio, speed);
}

void QGroundEnemy::Turn(float& total) {
    const float scale = CurrentSpeedModifier() * Tuning::TurnSpeedModifier;
    SetClip(turnClip, false, scale);
    // Unlike in Walk and hop, total already includes the speed: a 0.6 s clip at scale 1.5 reports
    // 0.4 s.
    total = SafeRatio(ClipLength(turnClip), scale);
}

void QGroundEnemy::GetJumpAnimationClips(std::string_view& start, std::string_view& middle, std::string_view& end,
                                         bool doAttack) {
    if (doAttack) {
        start = JumpAttackStartClip;
        middle = JumpAttackMiddleClip;
        end = JumpAttackEndClip;
        return;
    }
    QAgent::GetJumpAnimationClips(start, middle, end, false);
}

// Only the plain start and middle clips set the pace, for an attack too.
void QGroundEnemy::getAnimTimeScale(float total, float& start, float& middle, float& end, int fallHeight) {
    const float s = ClipLength(JumpStartClip);
    const float m = ClipLength(JumpMiddleClip);
    // One pace for all clips when there is no fall or too little time: s 0.2, m 0.4 and total 0.3
    // give 2. The end clip is not part of the sum.
    if (fallHeight == 0 || total < s + m) {
        start = middle = end = SafeRatio(s + m, total);
        return;
    }
    // On a longer fall only the middle clip is stretched over the remaining time: s 0.2, m 0.4 and
    // total 1.0 give 0.4 / 0.8 = 0.5.
    start = 1.0f;
    middle = SafeRatio(m, total - s);
    end = 1.0f;
}

void QGroundEnemy::UpdateFacing(MoveDirection facing) {
    // Stores the direction only; the visible mirroring follows from onAnimationStart.
    Facing = facing;
}

// After a turn the body is mirrored one frame after the next clip starts, so the turn clip ends unmirrored.
void QGroundEnemy::onAnimationStart(engine::skeleton::TrackEntry) {
    if (LastAction == nullptr || !LastAction->IsTurn()) {
        return;
    }
    const engine::Ref<QGroundEnemy> self(this);
    // The negative delay asks for the next frame. The enemy may be destroyed before then, so the
    // callback holds a reference and tests it.
    QRoutine::WaitAndPerform(
        [self] {
            if (QGroundEnemy* enemy = self.Get()) {
                enemy->updateXscaleToFacing();
            } else {
                engine::Log::Info("null object in updateFacingOnAnimationStart");
            }
        },
        -1.0f);
}

void QGroundEnemy::ApproachAttackingTint(float duration) {
    tintTo(duration, kAttackEyes, kAttackPupils, kAttackBody);
    const engine::Ref<QGroundEnemy> self(this);
    // Attacking turns on just as the tint completes, so the colour warns first. The routine runs
    // on QRoutine, where stopping the enemy's own routines does not reach it; the handle is kept
    // for ApproachNormalTint to cancel it.
    pendingAttacking = QRoutine::WaitAndPerform(
        [self] {
            if (QGroundEnemy* enemy = self.Get()) {
                enemy->Attacking = true;
            }
        },
        duration);
}

// A pending attack and the attack tint are cancelled, or a blocked attacking move would turn a calm enemy
// red and deadly a moment after its normal tint.
void QGroundEnemy::ApproachNormalTint(float duration) {
    // The enemy stops being dangerous at once; only the colour takes the duration to fade.
    Attacking = false;
    EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(QRoutine::Instance.Get()), pendingAttacking);
    // Reaches the tint tweens alone, because tintTo targets the component while movement targets
    // the transform.
    engine::tween::KillTweensOf(*this, false);
    tintTo(duration, kNormal, kNormal, kNormal);
}

void QGroundEnemy::tintTo(float duration, const engine::Vector3& eyes, const engine::Vector3& pupils,
                          const engine::Vector3& rest) {
    engine::skeleton::SkeletonAnimation* animator = Animator();
    if (animator == nullptr) {
        return;
    }
    const engine::Ref<engine::skeleton::SkeletonAnimation> skeleton(animator);
    for (const auto& [name, index] : slotsToTint) {
        // The eyes slot must match exactly, whereas a name that merely begins with "pupil" takes
        // the pupil colour; other slots take the body colour.
        const engine::Vector3& colour = name == "eyes" ? eyes : name.rfind("pupil", 0) == 0 ? pupils : rest;
        for (int channel = 0; channel < 3; ++channel) {
            // The slot is looked up by index at each access and no pointer is kept between frames.
            // When the skeleton is gone or has fewer slots, a read gives 0 and a write is dropped.
            const auto slot = [skeleton, index = index]() -> engine::Color* {
                engine::skeleton::SkeletonAnimation* s = skeleton.Get();
                if (s == nullptr || index >= static_cast<int>(s->skeleton().slots().size())) {
                    return nullptr;
                }
                return &s->skeleton().slots()[static_cast<std::size_t>(index)].color;
            };
            // Each channel has its own tween, so a slot runs three at once, starting from the
            // colour it has at that moment.
            engine::tween::To<float>(
                [slot, channel] {
                    engine::Color* c = slot();
                    return c != nullptr ? Channel(*c, channel) : 0.0f;
                },
                [slot, channel](const float& value) {
                    if (engine::Color* c = slot()) {
                        Channel(*c, channel) = value;
                    }
                },
                ChannelOf(colour, channel), duration)
                .SetTarget(*this);
        }
    }
}

} // namespace game
