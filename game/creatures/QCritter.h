#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "game/creatures/QAgent.h"
#include "game/framework/OwnEvent.h"
#include "game/framework/Vector2Int.h"
#include "game/progression/CatalogueTypes.h"

#include <deque>

namespace game {

// A critter: wild until caught, wandering and shy of the player; or a follower of the player in one of the
// critter slots, standing a little behind it and repeating each of its steps after a short delay.
class QCritter : public QAgent {
public:
    using HandleCritterFollowerRelease = void(Critter critter);

    // Raised by the critter manager just before a following critter is removed.
    static inline EventFor<HandleCritterFollowerRelease> OnCritterFollowerRelease;

    // The type of the template, set on it.
    Critter CritterType = Critter::None;
    // Counted from 1 for a follower (the equipped slot index + 1); 0 for a wild critter.
    int FollowerSlot = 0;
    // The player's step targets still to be repeated.
    std::deque<Vector2Int> followerTargets;
    // The running replay, or none.
    engine::RoutineHandle followRoutine;

    bool Follower() const override { return follower; }
    void SetFollower(bool value) override { follower = value; }
    bool playFallSound() const override { return !follower; }
    // A wild critter's start: three idles no alert interrupts.
    void Initialize(int x, int y, MoveDirection facing, int agentId) override;
    void ReleaseAgent() override;
    void checkForAlert() override;
    bool isWithinAlertRange() override;
    bool isWithinSafeRange() override;
    void hop(float& total, float& jumpEnd, bool doAttack) override;
    float GetSpeedModifier() override;

    // A follower for the equipped slot followerSlot (0 to 2); it has no action loop and moves only by
    // replaying the player's steps.
    void InitializeFollower(int x, int y, MoveDirection facing, int followerSlot, int agentId);
    // Beside the cell, on the side away from the facing, further for later slots.
    engine::Vector3 GetFollowerOffset() const;
    // Ends every motion and stands idle at the cell plus the offset, with nothing left to replay.
    void CorrectOffsetInstantly();
    // Stops the action loop, the running action and the replay.
    void StopFollowerRoutines();
    // Stops hearing the player's steps.
    void DisconnectCritterFollower();
    // Leaves the followers for good, through the manager.
    void ReleaseFollower();
    // Handler of the player's step start: queues the step and starts the replay when idle.
    void onPlayerMoveStart(Vector2Int to);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine waitAndMoveToPlayer();
    // The critter's own scale, keeping the sign of the facing in x.
    void applyCritterScale();
    void liftSkeletonForScale();

    bool follower = false;
};

} // namespace game
