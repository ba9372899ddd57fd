/*
 * Checks how the camera follows the player: the sideways lead, the base height it is pulled
 * towards, the steady creep, the elevator ride, recentring and the screen line that decides
 * whether a level step moves the base. Most tests place the camera by hand, run a counted number
 * of 60-per-second frames and compare the position with the easing formula. Two values matter
 * throughout: the camera's own position, and runningCameraY, the base height that the position is
 * eased towards with an offset of two rows.
 */
#include "PlayerFixture.h"

#include "game/framework/KXTime.h"

#include <gtest/gtest.h>

namespace {

using game::Block;
using game::MoveDirection;
using game::QCameraCreepAndFollow;
using playertest::PlayerTest;
using playertest::kFrame;

// The player stands on (2, 2) of a wide floor; the camera sits where a test puts it.
class CameraTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // The floor fills rows 0 to 2 counted from the bottom, and a player's y is the row of the
        // floor underfoot, hence the spawn at y 2.
        Build({"..........", "..........", "..........", "##########", "##########", "##########"}, 2, 2);
    }
    void PlaceCamera(float x, float y) { camera->transform().SetPosition({x, y, -10.0f}); }
    engine::Vector3 CameraAt() const { return camera->transform().position(); }
};

// lead is the direction as a number, 1 for right and -1 for left; 0 means that LeadCamera is not
// called at all.
struct RateCase {
    const char* name;
    int lead;
    float rate;
};

class CameraRateTest : public CameraTest, public testing::WithParamInterface<RateCase> {};

TEST_P(CameraRateTest, TheColumnConvergesAtItsRate) {
    const RateCase& c = GetParam();
    // The height starts at its resting place, 384 above the base, and x starts at 0, so the
    // distance covered in one frame is simply target times rate times frame time.
    PlaceCamera(0.0f, camera->runningCameraY() + 384.0f);
    if (c.lead != 0) {
        camera->LeadCamera(static_cast<MoveDirection>(c.lead));
    }
    Step();
    // The player's column is at 384, and a lead shifts the aim by one block of 192: 576 when
    // leading right, 192 when leading left, 384 with no lead.
    const float target = 2.0f * Block::Size + static_cast<float>(c.lead) * Block::Size;
    EXPECT_NEAR(CameraAt().x, target * c.rate * kFrame, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Leads, CameraRateTest,
                         testing::Values(RateCase{"LeadingRight", 1, QCameraCreepAndFollow::horizontalLeadLerpRate},
                                         RateCase{"LeadingLeft", -1, QCameraCreepAndFollow::horizontalLeadLerpRate},
                                         RateCase{"Easing", 0, QCameraCreepAndFollow::horizontalEaseLerpRate}),
                         [](const testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

TEST_F(CameraTest, TheBaseHeightPullsTheCameraAtTwoAndAHalf) {
    camera->SetTargetRow(10);
    const float before = CameraAt().y;
    Step();
    // Row 10 is at 1920 and the camera rests two rows higher, so the aim is 2304. One frame closes
    // 2.5 / 60 of the gap, about 4 percent.
    const float aim = 10.0f * Block::Size + 384.0f;
    EXPECT_NEAR(CameraAt().y, before + (aim - before) * 2.5f * kFrame, 1e-2f);
}

TEST_F(CameraTest, ASecondLeadKeepsTheLeadOnHalfASecondLonger) {
    camera->LeadCamera(MoveDirection::Right);
    // A lead lasts 0.5 s, or 30 frames. Without the second call it would end 12 frames after this
    // point; with it, the lead is still on after 24 more frames and gone after 33.
    Step(18); // 0.3 s
    camera->LeadCamera(MoveDirection::Right);
    Step(24); // 0.4 s after the second
    EXPECT_EQ(camera->focalPointDeltaX(), 1);
    Step(9);
    EXPECT_EQ(camera->focalPointDeltaX(), 0);
}

TEST_F(CameraTest, TheLeadWaitsOnGameTime) {
    camera->LeadCamera(MoveDirection::Left);
    // The pause is keyed by the holder's address, so UnPause must be given the same variable.
    const int holder = 0;
    game::KXTime::Pause(&holder);
    Step(60);
    EXPECT_EQ(camera->focalPointDeltaX(), -1);
    game::KXTime::UnPause(&holder);
    // The 60 paused frames count for nothing. Only these 31 do, one more than the 30 the lead
    // lasts.
    Step(31);
    EXPECT_EQ(camera->focalPointDeltaX(), 0);
}

TEST_F(CameraTest, WithCreepOnTheBaseRisesAtTheCreepSpeed) {
    manager->SetDoCreep(true);
    const float start = camera->runningCameraY();
    // Sixty frames make one second, so the base should rise by the creep speed in blocks times the
    // block size.
    Step(60);
    EXPECT_NEAR(camera->runningCameraY() - start, 60 * kFrame * QCameraCreepAndFollow::BlockSpaceCreepSpeed() * Block::Size,
                0.5f);
    EXPECT_NEAR(QCameraCreepAndFollow::BlockSpaceCreepSpeed(), 0.35f, 0.2f);
}

TEST_F(CameraTest, AnElevatorRideRisesTowardThreeRowsAboveAndIgnoresCreepAndLead) {
    manager->SetDoCreep(true);
    player->InElevator = true;
    camera->LeadCamera(MoveDirection::Right);
    const engine::Vector3 before = CameraAt();
    Step();
    // In an elevator the aim is three rows, 576, above the player instead of two above the base,
    // and the rate is 4 per second, so one frame closes a fifteenth of the gap.
    const float aim = player->transform().position().y + 576.0f;
    EXPECT_NEAR(CameraAt().y, before.y + (aim - before.y) * 4.0f * kFrame, 1e-2f);
    EXPECT_EQ(CameraAt().x, before.x);
    // The base is set to the player's height during the ride, so whatever the creep adds is
    // overwritten.
    EXPECT_EQ(camera->runningCameraY(), player->transform().position().y);
}

TEST_F(CameraTest, NothingMovesWhileThePlayerIsDead) {
    player->Alive = false;
    // The distant row gives the camera a reason to move, so standing still can only come from the
    // player being dead.
    camera->SetTargetRow(20);
    const engine::Vector3 before = CameraAt();
    Step(10);
    EXPECT_EQ(CameraAt(), before);
}

TEST_F(CameraTest, ARecentreSuspendsTheRulesUntilItsColumnTweenEnds) {
    PlaceCamera(2000.0f, 3000.0f);
    manager->SetDoCreep(true);
    const float base = camera->runningCameraY();
    camera->RecenterCamera(0.5f);
    EXPECT_TRUE(camera->recentering());
    // Twenty of the tween's 30 frames pass here and the base must not have crept. The 12 further
    // frames carry it past its end, and the next single step must show the creep at work again.
    Step(20);
    EXPECT_EQ(camera->runningCameraY(), base) << "no creep while recentring";
    Step(12);
    EXPECT_FALSE(camera->recentering());
    EXPECT_NEAR(CameraAt().x, player->transform().position().x, 1.0f);
    Step();
    EXPECT_GT(camera->runningCameraY(), base);
}

struct PushCase {
    const char* name;
    float viewportY; // where the point two rows above the player sits on screen
    bool follows;
};

class PushLineTest : public CameraTest, public testing::WithParamInterface<PushCase> {};

// A level step follows the player's row only when the player is high enough on screen.
TEST_P(PushLineTest, ALevelStepFollowsAtOrAboveThePushLine) {
    const PushCase& c = GetParam();
    const float focus = player->transform().position().y + 384.0f;
    // The view is 1920 high, so this solves for the camera height that puts the focus at
    // viewportY. At 0.3 the camera is 384 above the focus, at 0.451 about 94 above, and at 0.6 it
    // is 192 below.
    PlaceCamera(player->transform().position().x, focus + 960.0f - c.viewportY * 1920.0f);
    // The base is moved down to row 0, away from the player's row 2, so that following shows as a
    // jump to two blocks and not following as 0. No frame is run after the input: the choice is
    // made when the step starts.
    camera->SetTargetRow(0);
    player->InputDirection(MoveDirection::Right, false);
    EXPECT_EQ(camera->runningCameraY(), c.follows ? 2.0f * Block::Size : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Screen, PushLineTest,
                         testing::Values(PushCase{"Low", 0.3f, false}, PushCase{"JustOnTheLine", 0.451f, true},
                                         PushCase{"High", 0.6f, true}),
                         [](const testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST_F(CameraTest, InASecretRoomEveryStepFollows) {
    std::vector<game::Map> rooms;
    // The old world is destroyed before the new one is built, and the player is then initialised
    // again in the room that was made current.
    world.reset();
    const std::vector<std::string> rows = {"....", "....", "####"};
    rooms.push_back(playertest::MapOf(rows, 1, 0));
    world = std::make_unique<game::World>(nullptr, playertest::MapOf(rows, 1, 0), std::move(rooms));
    world->SetCurrentMapIndex(0);
    player->Initialize(1, 0);
    // From this height the player is far below the screen, where a level step on the normal map
    // would leave the base alone. The base starts at row 7, so a 0 can only come from the step
    // following the player's row.
    PlaceCamera(0.0f, 5000.0f);
    camera->SetTargetRow(7);
    player->InputDirection(MoveDirection::Right, false);
    EXPECT_EQ(camera->runningCameraY(), 0.0f);
}

} // namespace
