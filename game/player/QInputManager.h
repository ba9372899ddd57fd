#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "game/player/PlayerTypes.h"

#include <vector>

namespace game {

// Follows one finger at a time and decides within 0.1 s of game time what it means: a tap or hold moves
// the player toward the half it touched down on, a fast horizontal swipe slides, and with GrumpyBall a
// downward swipe or a second finger on the other half slams.
class QInputManager : public engine::Component {
public:
    static constexpr float swipeDistance = 40.0f;
    static constexpr float minSpeedForSlide = 200.0f;
    static constexpr float maxSwipeWaitTime = 0.1f;

    // A finger is down below the top 15 % of the screen (from any such touch until any touch ends).
    static inline bool RawTouchHeld = false;

    // Right for Left, Left for anything else.
    static MoveDirection GetOppositeDirection(MoveDirection direction);

    int TrackedFinger() const { return id; }

    void Start() override;
    void OnDestroy() override;

private:
    void touchBegan(int finger, engine::Vector2 position);
    void touchMoved(int finger, engine::Vector2 position);
    void touchEnded(int finger, engine::Vector2 position);
    engine::Routine analyze();
    float dragDistance() const;
    void move();
    void slide();
    void slam();
    void endTouch();

    int id = -1;
    std::vector<engine::Vector2> touchLocationLastFrame;
    engine::RoutineHandle analyzeRoutine;
};

} // namespace game
