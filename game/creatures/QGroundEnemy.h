#pragma once

#include "engine/core/Vector.h"
#include "game/creatures/QAgent.h"
#include "game/framework/OwnEvent.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The slime toad: it idles, walks, hops and turns on the blocks, notices the player close by, answers with
// an alert hop and then hops at the player with a reddened attack tint.
class QGroundEnemy : public QAgent {
public:
    using HandleGroundEnemyDeath = void(DeathType deathType);

    static constexpr std::string_view deathClip = "Death";
    static constexpr std::string_view deathLoopClip = "DeathLoop";
    static constexpr std::string_view turnClip = "Turn";
    static constexpr std::string_view WalkStartClip = "WalkStart";
    static constexpr std::string_view WalkLoopClip = "Walk";
    static constexpr std::string_view WalkEndClip = "WalkEnd";
    static constexpr std::string_view JumpAttackStartClip = "JumpAttackStart";
    static constexpr std::string_view JumpAttackMiddleClip = "JumpAttackMiddle";
    static constexpr std::string_view JumpAttackEndClip = "JumpAttackEnd";
    // The slots the tints walk, by name.
    static constexpr std::string_view TintSlots[] = {"body",      "eyes",      "pupil",    "pupil2",
                                                     "pupil3",    "eye lids",  "front arm", "front leg",
                                                     "back arm",  "back leg",  "tail"};

    // Raised once for every ground-enemy death, with its cause (Player when the player killed it).
    static inline EventFor<HandleGroundEnemyDeath> OnGroundEnemyDeath;

    // The speed of every ground enemy at the current run height.
    static float CurrentSpeedModifier();

    float MoveDuration() const override;
    float JumpDurationPerBlock() const override;
    float FallDurationPerBlock() const override;
    float TweenJumpHeight() const override { return 100.0f; }
    int MaxJumpBlockHeight() const override { return 4; }
    int MaxFallBlockHeight() const override { return 4; }
    void Initialize(int x, int y, MoveDirection facing, int agentId) override;
    std::shared_ptr<AgentBehavior> chooseRandomBehavior(bool allowIdle, bool allowMove, bool allowTurn) override;
    void ReleaseAgent() override;
    // The knock-off; the routine ends 1 s of game time after it began.
    engine::Routine Die(engine::Vector3 collPosition, DeathType deathType, DeathFromDirection fromDirection) override;
    void checkForAlert() override;
    bool isWithinAlertRange() override;
    bool isWithinSafeRange() override;
    void Walk(float& total) override;
    void hop(float& total, float& jumpEnd, bool doAttack) override;
    void Turn(float& total) override;
    float GetSpeedModifier() override { return CurrentSpeedModifier(); }
    void GetJumpAnimationClips(std::string_view& start, std::string_view& middle, std::string_view& end,
                               bool doAttack) override;
    void getAnimTimeScale(float total, float& start, float& middle, float& end, int fallHeight) override;
    void UpdateFacing(MoveDirection facing) override;

    // Turns the body red over the duration; Attacking holds once that much game time has passed.
    void ApproachAttackingTint(float duration);
    // Calm at once: Attacking cleared, a pending attack cancelled, the colours back over the duration.
    void ApproachNormalTint(float duration);

    const std::vector<std::pair<std::string, int>>& SlotsToTint() const { return slotsToTint; }

    void Start() override;

private:
    void fillSlotsToTint();
    void onAnimationStart(engine::skeleton::TrackEntry entry);
    void tintTo(float duration, const engine::Vector3& eyes, const engine::Vector3& pupils, const engine::Vector3& rest);

    // Slot name and index in the skeleton, in the order of TintSlots.
    std::vector<std::pair<std::string, int>> slotsToTint;
    engine::RoutineHandle pendingAttacking;
    bool listening = false;
};

} // namespace game
