#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/tween/Ease.h"
#include "game/framework/Vector2Int.h"
#include "game/player/PlayerTypes.h"
#include "game/framework/OwnEvent.h"
#include "game/world/Block.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace engine {
class Collider2D;
class GameObject;
namespace skeleton {
class SkeletonAnimation;
}
} // namespace engine

namespace game {

struct BlockMetaData;
class QCritter;
class QGroundEnemy;

// The player character of the gameplay scene: it stands on one grid cell, takes taps, swipes and slams, and
// runs one action at a time as a routine of cell-to-cell steps that tween its body.
class QPlayer : public engine::Component {
public:
    // A step's cell: column, row.
    using HandlePlayerMove = void(Vector2Int cell);
    using HandlePlayerAction = void(MoveType moveType);

    // The clips of the player's skeleton.
    static constexpr std::string_view idleClip = "Idle";
    static constexpr std::string_view jumpStartClip = "JumpStart";
    static constexpr std::string_view jumpMiddleClip = "JumpMiddle";
    static constexpr std::string_view jumpEndClip = "JumpEnd";
    static constexpr std::string_view slideStartClip = "SlideStart";
    static constexpr std::string_view slideMiddleClip = "SlideMiddle";
    static constexpr std::string_view slideEndClip = "SlideEnd";
    static constexpr std::string_view punchClip = "Punch";
    static constexpr std::string_view groundPoundClip = "GroundPunch";
    static constexpr std::string_view deathClip = "Death";
    static constexpr std::string_view deathLoopClip = "DeathLoop";

    // The height of a jump's arc in world units.
    static constexpr float jumpHeight = 120.0f;

    // Set when the player's object is created.
    static inline engine::Ref<QPlayer> Instance;
    // A key-ring or elevator-pass popup is open: taps and swipes are refused.
    static inline bool InKeyRingOrElevatorPassPrompt = false;

    EventFor<HandlePlayerMove> OnPlayerMoveEnd;
    EventFor<HandlePlayerMove> OnPlayerMoveStart;
    EventFor<HandlePlayerAction> OnPlayerActionStart;
    EventFor<HandlePlayerAction> OnPlayerActionEnd;

    // Taps and idle ticks, newest first; always moveDirectionHistoryLength long.
    std::vector<std::optional<MoveDirection>> MoveDirectionHistory;

    // False from the killing hit until a revive.
    bool Alive = true;
    bool InElevator = false;
    bool TransitioningToSecret = false;
    bool TransitioningToNewEnv = false;
    // Set from creation until the round starts.
    bool Frozen = true;

    // The cell the player stands on, as it was when the player arrived; only the world writes it.
    Block CurrentBlock;
    MoveDirection Facing = MoveDirection::Right;

    int X() const { return CurrentBlock.X(); }
    int Y() const { return CurrentBlock.Y(); }
    bool CanMove() const;
    bool CurrentlyMoving() const;

    // Places the player on the cell, moves the body there and brings the equipped critters beside it.
    void Initialize(int x, int y);
    // A tap or hold toward a side: step, jump, punch or drop.
    void InputDirection(MoveDirection direction, bool wasQueued);
    // A swipe toward a side: a slide across, off an edge or in place.
    void InputSlide(MoveDirection direction, bool wasQueued);
    // The ground slam: kills the ground enemies and projectiles around the player at its impact.
    void ButtSlam();
    // A fall started by the ground vanishing under an idle player.
    void FallInPlace();
    // Finishes a step onto the cell: events, placement, safe spot, then the cell's door, elevator and portal.
    void CompletePlayerMovementToBlock(const Block& block, bool fromElevator);

    // Holders of the player's invincibility; adding a present one or removing an absent one changes nothing.
    void AddInvincible(const void* holder);
    void RemoveInvincible(const void* holder);
    bool Invincible() const;
    // Unhurtable and blinking for the given seconds, restarting a running blink.
    void MakePlayerInvulnerableTimed(float seconds);
    // Whether a hit can hurt the player now.
    bool CanBeHurt() const;

    // A coin picked up by the player (false) or by the Mantis circle (true).
    void CollectCoin(int x, int y, bool fromMantis);
    // The run's key picked up: keys in view become doors.
    void CollectKey(int x, int y);

    // Back on the last safe cell, idle, blinking unhurtable for 3 s, alive.
    void OnRevive();

    // A hit: a perk or a treasure may absorb it; a death that stands is counted and announced, knocks the
    // body off the screen and starts the run's end.
    void Die(DeathType deathType, engine::Collider2D* collider, DeathFromDirection fromDirection);

    // The run's end after a death: the end-of-run wheel once per load of the scene, else the results.
    static void attemptShowResults();
    // The results, after 1 s of game time.
    static void showResults();
    // The revive's rewarded video; closing it without the reward goes to the run's end.
    static void showAd();

    // Whatever the player's trigger touches or keeps touching.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // The clip speeds that make a move's clips fill its time: start, middle, end.
    std::array<float, 3> getAnimTimeScale(MoveType kind, int fallHeight) const;
    static std::array<std::string_view, 3> getAnimClipNames(MoveType kind);

    // Read-only views of the action state, for the input, the camera and tests.
    float MoveTime() const { return moveTime; }
    float LastMoveTime() const { return lastMoveTime; }
    MoveType PreviousMove() const { return previousMove; }
    std::optional<MoveDirection> QueuedMovement() const { return queuedMovement; }
    std::optional<MoveDirection> QueuedSlide() const { return queuedSlide; }
    Vector2Int LastKnownSafeSpot() const { return lastKnownSafeSpot; }
    bool MovingToHeigherRow() const { return movingToHeigherRow; }
    bool PerformingSlam() const { return performingSlam; }
    bool CanCountDuckUnderSlime() const { return canCountDuckUnderSlime; }
    bool DebounceCollectFlag() const { return debounceCollectFlag; }
    bool Blinking() const { return blinkRoutine.IsRunning(); }

    // The holder of the timed blink's invincibility, shared by every player.
    static inline const char blinkingInvincibleHolder = 0;
    // The blink's colour phases last this long each.
    static constexpr float blinkHalfPeriod = 0.075f;
    engine::GameObject* EnergyDeflector() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Creation and each frame.
    void idleTick();
    void groundCheck();
    void stopPunchForFall();
    void addToMoveHistory(std::optional<MoveDirection> entry);
    void updateFacing(MoveDirection direction);
    bool refusesTap(int targetColumn) const;
    bool refusesSwipe() const;
    void startAction(engine::Routine routine);

    // Steps, jumps and falls.
    engine::Routine move(Block target, MoveType kind, engine::tween::Ease ease);
    engine::Routine jump(Block target);
    engine::Routine fall(Block target, MoveType kind);
    void followWithCamera(const Block& target) const;
    // The row of the first solid cell at or below the cell, down to row 1; 0 when there is none.
    static int landingRowBelow(int x, int y);
    // Waits (game time) until the timer reaches the seconds.
    static engine::Routine waitGameTime(float& timer, float seconds);

    // The queue and the end of an action.
    bool checkQueuedAction(std::optional<MoveDirection>& slot, MoveDirection direction, bool isPunch);
    void completeAction();
    // Completes the action the routine belongs to, unless it was completed already.
    void completeActionOf(unsigned action);
    void replayQueuedTap();

    // Slides and punches.
    engine::Routine slide(Block target);
    engine::Routine slideInPlace();
    engine::Routine punch(Block block);
    void doSlideFx(bool inPlace);
    std::optional<Block> getInkSlideBlock(const Block& block, MoveType kind, int offset) const;

    // Clips.
    void doAnimation(MoveType kind, int fallHeight);
    float clipLength(std::string_view clip) const;
    void playIdle();

    // The slam and its area kill; only the slam's own impact reports its count.
    engine::Routine buttSlam();
    void slamImpact();
    void killNearbyEnemies(int delta, bool reportSlamKills);
    void killEnemy(QGroundEnemy& enemy, engine::Vector3 where, DeathFromDirection fromDirection);

    // The cell's door, elevator and portal.
    void tryEnteringSecretRoomDoor();
    void tryEnteringElevator();
    void tryMovingThroughPortal();
    void openElevatorPassPrompt(const BlockMetaData* metaData);
    void payForElevatorPass();
    void dismissElevatorPassPrompt();

    // Contacts.
    void doCollision(engine::Collider2D& other);
    bool projectileTest(engine::Collider2D& other, DeathFromDirection side);
    bool groundEnemyTest(engine::Collider2D& other, DeathFromDirection side);
    bool turretTest(engine::Collider2D& other, DeathFromDirection side);
    void catchCritter(engine::Collider2D& other);
    static engine::Routine doCritterCollectEffects(engine::Ref<QPlayer> player, engine::Ref<QCritter> critter);

    // Death.
    void duckUnderSlime();
    bool shatterflameTakesHit(DeathType deathType, engine::Collider2D* collider, DeathFromDirection side);
    bool deflectorTakesHit(DeathType deathType, engine::Collider2D* collider, DeathFromDirection side);
    void hitByAbsorbedEnemy(engine::Collider2D* collider, DeathFromDirection side);
    void standingDeath(DeathType deathType, engine::Collider2D* collider, DeathFromDirection side);
    void knockBack(DeathFromDirection side);
    void onInternetAnswer(bool isConnected);
    engine::Routine freeReviveAfterLesson();
    engine::Routine blink(float seconds);
    void setBlinkColor(const engine::Color& color);

    float lastMoveTime = 0.0f;
    int moveDirectionHistoryLength = 3;
    engine::RoutineHandle movingRoutine;
    float moveTime = -1.0f;
    MoveType previousMove = MoveType::Jump;
    std::optional<MoveDirection> queuedMovement;
    std::optional<MoveDirection> queuedSlide;
    engine::Ref<engine::skeleton::SkeletonAnimation> animator;
    bool canCountDuckUnderSlime = false;
    Vector2Int lastKnownSafeSpot;
    bool performingSlam = false;
    bool movingToHeigherRow = false;
    engine::Ref<engine::GameObject> energyDeflector;
    std::set<const void*> invincibleHolders;
    // Set between touching the run's key and collecting it or leaving it; no item is collected meanwhile.
    bool debounceCollectFlag = false;

    // Actions started and the last one completed, so a routine never completes a later action.
    unsigned actionsStarted = 0;
    unsigned actionsCompleted = 0;

    engine::RoutineHandle blinkRoutine;
    // The portal's holders: never removed, as the scene reloads.
    std::vector<std::unique_ptr<char>> portalHolders_;
};

} // namespace game
