/*
 * Feeds scripted fingers through the touch reader and the gesture reader and checks what the
 * player does with them. A touch is tracked from the frame it lands and is decided once, by the
 * distance dragged, by a hold of a tenth of a second or by its release, after which TrackedFinger
 * returns to -1. The half of the screen touched gives the direction of a move, and a drag gives
 * that of a slide. RawTouchHeld is separate: it stays set after the gesture has been decided, for
 * as long as the finger is down.
 */
#include "PlayerFixture.h"

#include "game/framework/KXTime.h"

#include <gtest/gtest.h>

namespace {

using game::Critter;
using game::MoveDirection;
using game::MoveType;
using game::QInputManager;
using playertest::PlayerTest;

// A player on a flat floor with room on both sides, and the touch and gesture readers of the scene.
class GestureTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        engine::GameObject& input = engine::GameObject::Create("Input");
        input.AddComponent<game::QTouchManager>();
        gestures = &input.AddComponent<QInputManager>();
        // Column 2 leaves free cells on both sides, so a move left or right is not refused for
        // lack of room.
        Build({"......", "......", "######"}, 2, 0);
    }

    static void Press(int finger, float x, float y) { engine::Input::Inject().Press(finger, {x, y}); }
    static void Move(int finger, float x, float y) { engine::Input::Inject().Move(finger, {x, y}); }
    static void Release(int finger) { engine::Input::Inject().Release(finger); }
    void EquipGrumpyBall() {
        // The slot must exist before a critter can be put into it.
        Profile().CritterSlots = 1;
        game::PlayerManager::UnlockCritter(Critter::GrumpyBall);
        game::PlayerManager::EquipCritter(Critter::GrumpyBall, 0);
    }

    QInputManager* gestures = nullptr;
};

TEST_F(GestureTest, TheTopOfTheScreenIsLeftToTheInterface) {
    // At y 1700 the touch is ignored entirely: not even the held flag is set. The other tests
    // press at 800 or 500.
    Press(0, 200.0f, 1700.0f);
    Step(10);
    EXPECT_FALSE(QInputManager::RawTouchHeld);
    EXPECT_EQ(gestures->TrackedFinger(), -1);
    EXPECT_FALSE(player->CurrentlyMoving());
}

TEST_F(GestureTest, AFingerHeldStillForATenthOfASecondMovesBeforeItLifts) {
    Press(0, 200.0f, 800.0f);
    Step();
    EXPECT_TRUE(QInputManager::RawTouchHeld);
    EXPECT_EQ(gestures->TrackedFinger(), 0) << "the first look happens in the frame of the touch";
    // At 60 frames per second a tenth of a second is 6 frames. One has passed, these four make
    // five with no move yet, and the next single step is the sixth.
    Step(4);
    EXPECT_FALSE(player->CurrentlyMoving());
    Step();
    EXPECT_TRUE(player->CurrentlyMoving());
    EXPECT_EQ(player->Facing, MoveDirection::Left);
    EXPECT_EQ(gestures->TrackedFinger(), -1);
    // Far longer than another hold would need, so a gesture that started over under the same
    // finger would show as a second ActionStart.
    Step(30);
    EXPECT_TRUE(QInputManager::RawTouchHeld) << "a held finger gives one move only";
    EXPECT_EQ(CountPrefix("ActionStart"), 1);
    Release(0);
    Step();
    EXPECT_FALSE(QInputManager::RawTouchHeld);
}

// dx and dy are pixels from the starting point, with y growing upwards. An empty action means that
// the drag must leave no trace, and facing is then not compared.
struct SwipeCase {
    const char* name;
    float dx;
    float dy;
    int frames; // over which the finger travels, one equal move per frame
    std::optional<MoveType> action;
    MoveDirection facing;
};

class SwipeTest : public GestureTest, public testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, TheDragDecidesBetweenMoveSlideAndNothing) {
    const SwipeCase& c = GetParam();
    // x 700 lies on the right half, so a touch taken as a move goes right even if the finger
    // drifts left. This tells a move from a slide in the slow case.
    const float x0 = 700.0f;
    const float y0 = 800.0f;
    Press(0, x0, y0);
    Step();
    for (int i = 1; i <= c.frames; ++i) {
        // The position is computed from the start each time, so the last frame lands exactly on
        // the full offset.
        const float f = static_cast<float>(i) / static_cast<float>(c.frames);
        Move(0, x0 + c.dx * f, y0 + c.dy * f);
        Step();
    }
    Release(0);
    Step(2);
    EXPECT_EQ(gestures->TrackedFinger(), -1);
    if (!c.action) {
        EXPECT_FALSE(player->CurrentlyMoving());
        EXPECT_TRUE(heard.empty());
        return;
    }
    EXPECT_EQ(player->PreviousMove(), *c.action);
    EXPECT_EQ(player->Facing, c.facing);
}

// The slow drag covers 50 pixels in 12 frames. When the hold time runs out, in the sixth frame
// after the press, it has gone only about 21, so it counts as a move to the right. The steep drag
// points about 70 degrees below the horizontal, too far down for a slide.
INSTANTIATE_TEST_SUITE_P(
    Drags, SwipeTest,
    testing::Values(SwipeCase{"FiftyPixelsInAFewFramesSlides", -50.0f, 0.0f, 2, MoveType::Slide, MoveDirection::Left},
                    SwipeCase{"FiftyPixelsOverAFifthOfASecondMoves", -50.0f, 0.0f, 12, MoveType::Jump,
                              MoveDirection::Right},
                    SwipeCase{"FortyFiveDegreesSlidesToItsSide", 40.0f, 40.0f, 2, MoveType::Slide,
                              MoveDirection::Right},
                    SwipeCase{"SteeplyDownWithoutGrumpyBallDoesNothing", 20.0f, -55.0f, 2, std::nullopt,
                              MoveDirection::Right},
                    SwipeCase{"UpwardDoesNothing", 0.0f, 60.0f, 2, std::nullopt, MoveDirection::Right}),
    [](const testing::TestParamInfo<SwipeCase>& info) { return std::string(info.param.name); });

TEST_F(GestureTest, AShortTapIsAMoveWhenItLifts) {
    Press(0, 900.0f, 500.0f);
    Step();
    // Lifted after one frame, well before the hold time, so the move must come from the release.
    Release(0);
    Step();
    EXPECT_TRUE(player->CurrentlyMoving());
    EXPECT_EQ(player->Facing, MoveDirection::Right);
}

TEST_F(GestureTest, WithGrumpyBallASecondFingerOnTheOtherHalfEndsTheGesture) {
    EquipGrumpyBall();
    const int column = player->X();
    Press(0, 200.0f, 800.0f);
    Step();
    // The fingers are at 200 and 900, on opposite halves, which with this critter equipped means a
    // slam. The ten frames that follow exceed the hold time, so the first finger would have made
    // its move by then if it were still tracked.
    Press(1, 900.0f, 800.0f);
    Step();
    EXPECT_EQ(gestures->TrackedFinger(), -1);
    Step(10);
    EXPECT_EQ(player->PreviousMove(), game::MoveType::Slam) << "the slam took the touch: no move follows";
    EXPECT_EQ(player->X(), column);
}

TEST_F(GestureTest, ASecondFingerOnTheSameHalfIsIgnored) {
    EquipGrumpyBall();
    Press(0, 200.0f, 800.0f);
    Step();
    Press(1, 300.0f, 800.0f);
    // With the frame before, this makes six, the first finger's full hold time. The second finger
    // neither restarts the wait nor changes the side.
    Step(5);
    EXPECT_TRUE(player->CurrentlyMoving());
    EXPECT_EQ(player->Facing, MoveDirection::Left);
}

TEST_F(GestureTest, LiftingTheSecondFingerClearsTheHeldFlag) {
    Press(0, 200.0f, 800.0f);
    Press(1, 300.0f, 800.0f);
    Step();
    // Finger 0 is still down. The flag is a single value for all fingers, not a count, so code
    // that reads it sees a release as soon as one finger lifts.
    Release(1);
    Step();
    EXPECT_FALSE(QInputManager::RawTouchHeld);
}

TEST_F(GestureTest, DuringAPauseATouchIsDecidedOnlyByItsRelease) {
    const int holder = 0;
    game::KXTime::Pause(&holder);
    Press(0, 200.0f, 800.0f);
    // Thirty frames would be five hold times, but the hold runs on game time, which stands still
    // here. The finger stays tracked and the release decides, even though the pause is still on.
    Step(30);
    EXPECT_EQ(gestures->TrackedFinger(), 0);
    EXPECT_FALSE(player->CurrentlyMoving());
    Release(0);
    Step();
    EXPECT_TRUE(player->CurrentlyMoving());
    EXPECT_EQ(player->Facing, MoveDirection::Left);
    game::KXTime::UnPause(&holder);
}

TEST_F(GestureTest, ADeepPauseTakesNoMoves) {
    const int holder = 0;
    game::KXTime::DeepPause(&holder);
    Press(0, 200.0f, 800.0f);
    Step();
    // Unlike in a plain pause, the release makes no move, yet the finger is still let go, so it
    // cannot act once the deep pause ends.
    Release(0);
    Step();
    EXPECT_FALSE(player->CurrentlyMoving());
    EXPECT_EQ(gestures->TrackedFinger(), -1);
    game::KXTime::DeepUnPause(&holder);
}

TEST(QInputManagerTest, TheOppositeOfNoneIsLeft) {
    // None has no real opposite; this fixes the value that callers get for it.
    EXPECT_EQ(QInputManager::GetOppositeDirection(MoveDirection::None), MoveDirection::Left);
    EXPECT_EQ(QInputManager::GetOppositeDirection(MoveDirection::Left), MoveDirection::Right);
    EXPECT_EQ(QInputManager::GetOppositeDirection(MoveDirection::Right), MoveDirection::Left);
}

TEST(QTouchManagerTest, ARestingFingerReportsAMoveEveryFrameAndFingersKeepTheirOrder) {
    // Declared before the app, so it is destroyed after it and still captures what the app logs
    // while shutting down.
    engine::ScopedLogCapture log;
    engine::App app;
    engine::GameObject::Create("Touches").AddComponent<game::QTouchManager>();
    std::vector<std::string> heard;
    // Builds a listener that writes its label and the finger's number. It keeps a reference to
    // heard, so the callbacks must be removed from the static events before the list goes out of
    // scope.
    const auto note = [&](const char* what) {
        return [&heard, what](int finger, engine::Vector2) { heard.push_back(what + std::to_string(finger)); };
    };
    game::QTouchManager::OnTouchBegin.AddCallback(&heard, note("begin "));
    game::QTouchManager::OnTouchMoved.AddCallback(&heard, note("moved "));
    game::QTouchManager::OnTouchEnd.AddCallback(&heard, note("end "));
    // Finger 4 is pressed before finger 2 so that the order of the reports shows press order, not
    // the order of the numbers.
    engine::Input::Inject().Press(4, {10, 10});
    engine::Input::Inject().Press(2, {20, 10});
    // The first frame reports the two begins, and the next two report a move for each finger
    // although neither has moved. In the release frame finger 4 gives only its end, while finger 2
    // goes on reporting moves.
    app.RunFrames(3, playertest::kFrame);
    engine::Input::Inject().Release(4);
    app.RunFrames(1, playertest::kFrame);
    game::QTouchManager::OnTouchBegin.RemoveAll(&heard);
    game::QTouchManager::OnTouchMoved.RemoveAll(&heard);
    game::QTouchManager::OnTouchEnd.RemoveAll(&heard);
    EXPECT_EQ(heard, (std::vector<std::string>{"begin 4", "begin 2", "moved 4", "moved 2", "moved 4", "moved 2",
                                               "end 4", "moved 2"}));
}

} // namespace
