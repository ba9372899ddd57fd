#pragma once

#include "engine/core/Component.h"
#include "engine/core/Format.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "engine/skeleton/AnimationState.h"
#include "game/player/PlayerTypes.h"
#include "game/world/Block.h"

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace engine::skeleton {
class SkeletonAnimation;
} // namespace engine::skeleton

namespace game {

class AgentAction;
class AgentBehavior;

// The base of every creature that walks the block grid. It stands on block (X, Y), its body fills the cell
// above, and it runs a queue of timed actions in its own action loop; when the queue runs dry it picks a new
// behaviour. Between actions it checks the player's distance, and once per frame that its block still holds.
class QAgent : public engine::Component {
public:
    // The kind of the running move; not the player's MoveType.
    enum class MoveType { None = 0, Jump = 1, Walk = 2, Fall = 3 };

    static constexpr int MaxDistanceFromPlayer = 20;
    static constexpr int MaxDistanceBelowPlayer = 10;
    static constexpr std::string_view JumpStartClip = "JumpStart";
    static constexpr std::string_view JumpMiddleClip = "JumpMiddle";
    static constexpr std::string_view JumpEndClip = "JumpEnd";
    static constexpr float TweenJumpDelay = 0.15f;
    static constexpr int SpawnDistanceAbovePlayer = 9;
    static constexpr int SpawnRangeWidth = 10;

    QAgent() = default;
    ~QAgent() override;

    // Fields, in declared order.
    int id = 0;
    bool Alive = true;
    bool Alerted = false;
    bool Attacking = false;
    int X() const { return x_; }
    int Y() const { return y_; }
    engine::skeleton::SkeletonAnimation* Animator() const;
    Block CurrentBlock;
    Block NextBlock;
    MoveDirection Facing = MoveDirection::Right;
    bool CurrentlyMoving = false;
    MoveType CurrentMoveType = MoveType::None;
    // Never given a routine; an aborted move clears it.
    engine::RoutineHandle currentActionEnumerator;
    bool inHangtime = false;
    bool InFlail = false;
    std::deque<std::shared_ptr<AgentAction>> actions;
    std::shared_ptr<AgentAction> CurrentAction;
    std::shared_ptr<AgentAction> LastAction;
    std::shared_ptr<AgentAction> LastMove;
    std::shared_ptr<AgentBehavior> Behavior;
    int ticksAlive = 0;
    engine::RoutineHandle nextPositionRoutine;
    engine::RoutineHandle actionRoutine;

    // The virtual operations, in slot order.
    virtual bool Follower() const { return false; }
    virtual void SetFollower(bool) {}
    virtual bool playFallSound() const { return true; }
    virtual float MoveDuration() const { return 0.4f; }
    virtual float JumpDurationPerBlock() const { return 0.15f; }
    virtual float FallDurationPerBlock() const { return 0.15f; }
    virtual float TweenJumpHeight() const { return 80.0f; }
    virtual int MaxJumpBlockHeight() const { return 5; }
    virtual int MaxFallBlockHeight() const { return 5; }
    virtual void Initialize(int x, int y, MoveDirection facing, int agentId);
    virtual void StartMovingRoutine();
    virtual void StopMovingRoutine();
    virtual engine::Routine nextPosition();
    virtual engine::RoutineHandle SetAndPerformActionRoutine(std::shared_ptr<AgentAction> action);
    virtual void SetAction(std::shared_ptr<AgentAction> action);
    virtual void ForceTemporarySingleActionBehavior(std::shared_ptr<AgentBehavior> behavior);
    virtual void ChooseBehavior(std::shared_ptr<AgentBehavior> behavior);
    virtual std::shared_ptr<AgentBehavior> chooseRandomBehavior(bool allowIdle, bool allowMove, bool allowTurn);
    virtual void ReleaseAgent() {}
    virtual bool ShouldBeDestroyed();
    virtual engine::Routine Die(engine::Vector3 collPosition, DeathType deathType, DeathFromDirection fromDirection);
    virtual void checkForAlert();
    virtual bool isWithinAlertRange() { return false; }
    virtual bool isWithinSafeRange() { return false; }
    virtual void fallCheck();
    virtual void FinishAction();
    virtual void Walk(float& total);
    virtual void Jump(float& total, float& jumpEnd, bool doAttack);
    virtual void hop(float& total, float& jumpEnd, bool doAttack);
    virtual void FallSingle(float& total, float& jumpEnd, bool keepX);
    virtual void Fall(float& total, float& jumpEnd, bool doAttack);
    virtual void Turn(float& total);
    virtual Block GetInFrontBlock();
    virtual Block GetInFrontBlockInDirection(MoveDirection direction);
    virtual float GetSpeedModifier() { return 1.0f; }
    virtual void GetJumpAnimationClips(std::string_view& start, std::string_view& middle, std::string_view& end,
                                       bool doAttack);
    virtual void getAnimTimeScale(float total, float& start, float& middle, float& end, int fallHeight);
    virtual void UpdateFacing(MoveDirection facing);
    virtual void updateXscaleToFacing();

    // Puts the agent on the cell without animation; the body stays where it is.
    void MoveTo(int x, int y);
    // The first three steps of FinishAction alone.
    void MoveToNextBlock();
    void getAnimTimeScale(float total, float& start, float& middle, int fallHeight);
    // Plays the jump's start clip and queues its middle one at the scales that fit the duration, each times
    // speed; the time of the end clip at its own scale.
    float PlayJumpClips(float duration, int fallHeight, bool doAttack, float speed);
    // The hop's height: up TweenJumpHeight above landingY over upShare of the duration, then down onto it,
    // as one tween of the body so that completing it lands the body.
    void TweenHopHeight(float landingY, float duration, float upShare, float speed);
    // The summed length of the clips over the time: the scale that makes them fill it.
    float GetEqualAnimTimeScale(std::initializer_list<std::string_view> clipNames, float total) const;

    // The block at (x, y) fell away: the agent's own or its target's.
    void HandleFallAt(int x, int y);
    void BlockFall(const Block& newTargetBlock, bool srcDestroyed);
    engine::Routine resetHangtime(float delay, bool doFallCheck);
    void flail(float flailTime);

    // Skeleton helpers; each does nothing without a skeleton.
    float ClipLength(std::string_view clip) const;
    engine::skeleton::TrackEntry SetClip(std::string_view clip, bool loop, float timeScale);
    engine::skeleton::TrackEntry QueueClip(std::string_view clip, bool loop, float timeScale);
    // The world position of a block, moved beside the cell by a follower's slot.
    engine::Vector3 TargetPosition(const Block& block) const;
    // The hang in the air after the ground fell away.
    float HangTime() const;

    // The debug lines under their switches.
    template <class... Args> static void blockfallLog(std::string_view format, const Args&... args) {
        if (LogBlockFall()) {
            WriteDebugLine(engine::Format(format, args...));
        }
    }

    void LateUpdate() override;

protected:
    void SetCell(int x, int y) {
        x_ = x;
        y_ = y;
    }
    static bool LogBlockFall();
    static void WriteDebugLine(const std::string& line);
    void LogRoutine(std::string_view operation) const;
    void LogAction(std::string_view kind, const AgentAction& action) const;

private:
    int x_ = 0;
    int y_ = 0;
    engine::Ref<engine::skeleton::SkeletonAnimation> animator_;
};

// a ÷ b, or 0 when b is not above 0, so that a clip the skeleton lacks cannot stop a move.
inline float SafeRatio(float a, float b) {
    return b > 0.0f ? a / b : 0.0f;
}

// True when the handle holds an object of that type.
template <class T, class U> bool Is(const std::shared_ptr<U>& object) {
    return object != nullptr && dynamic_cast<const T*>(object.get()) != nullptr;
}

} // namespace game
