/*
 * Checks the player's slides and punches by their timing, the events they raise and the cells they
 * leave behind, and then the speeds at which their animation clips are played. The tests call the
 * player's input methods directly, with no touch reader, so a held finger is imitated by setting
 * the static RawTouchHeld. An input starts its action at once, and StepUntilIdle then returns the
 * number of frames it needed, which turns a move time into a frame count: 0.3 s is 18 frames.
 * Critters must be equipped before the action whose perk is tested.
 */
#include "PlayerFixture.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/progression/PlayerManager.h"

#include <gtest/gtest.h>

namespace {

using game::Critter;
using game::MoveDirection;
using game::MoveType;
using playertest::PlayerTest;

class PlayerActionsTest : public PlayerTest {
protected:
    void Equip(Critter critter) {
        // One slot is enough, since each test equips at most one critter, and the slot must exist
        // before EquipCritter fills it.
        Profile().CritterSlots = 1;
        game::PlayerManager::UnlockCritter(critter);
        game::PlayerManager::EquipCritter(critter, 0);
    }
    engine::skeleton::SkeletonAnimation& Skeleton() {
        return *player->GetComponentInChildren<engine::skeleton::SkeletonAnimation>();
    }
};

TEST_F(PlayerActionsTest, ASlideAcrossIsInvincibleWhileItMovesAndLandsOnTheSideCell) {
    Build({"......", "......", "......", "######"}, 1, 0);
    player->InputSlide(MoveDirection::Right, false);
    // Checked before any frame has run: the input itself starts the action and makes the player
    // invincible. The 1 is the slide's number as a MoveType.
    EXPECT_EQ(heard.front(), "ActionStart 1");
    EXPECT_TRUE(player->Invincible());
    EXPECT_TRUE(player->CanCountDuckUnderSlime());
    EXPECT_EQ(player->MoveTime(), 0.3f);
    EXPECT_EQ(StepUntilIdle(), 18);
    EXPECT_FALSE(player->Invincible());
    EXPECT_FALSE(player->CanCountDuckUnderSlime());
    EXPECT_EQ(player->X(), 2);
    EXPECT_EQ(Count("Slide"), 1);
    EXPECT_EQ(Count("ActionEnd 1"), 1);
    EXPECT_FALSE(player->MoveDirectionHistory.front() == MoveDirection::Right) << "a swipe leaves the history alone";
    EXPECT_EQ(Skeleton().state().GetCurrent(0).animationName(), "SlideEnd");
}

TEST_F(PlayerActionsTest, ASlideOffAnEdgeGoesDiagonallyDownThenFallsARowAtATime) {
    Build({"....", "#...", "....", "....", "####"}, 0, 3);
    player->InputSlide(MoveDirection::Right, false);
    // The player starts on row 3. The slide takes 18 frames and already drops one row, and the
    // remaining two rows take 9 frames each, 36 in all. Each of the three rows raises a Fall, but
    // the whole trip is one action with one end.
    EXPECT_EQ(StepUntilIdle(), 18 + 2 * 9);
    EXPECT_EQ(player->X(), 1);
    EXPECT_EQ(player->Y(), 0);
    EXPECT_EQ(Count("Fall"), 3);
    EXPECT_EQ(Count("ActionEnd 1"), 1);
}

TEST_F(PlayerActionsTest, InkEyeSlidesOnWhileTheFingerIsDownAndEndsAtTheNextLandingOnceLifted) {
    Equip(Critter::InkEye);
    Build({"........", "........", "........", "########"}, 1, 0);
    game::QInputManager::RawTouchHeld = true;
    player->InputSlide(MoveDirection::Right, false);
    // 0.225 s is 13.5 frames, so the landing comes in the 14th. Still being invincible there shows
    // that the next cell was started without a gap.
    Step(14); // 0.225 s per cell
    EXPECT_EQ(player->X(), 2);
    EXPECT_TRUE(player->Invincible()) << "the next cell's step has begun";
    Step(14);
    EXPECT_EQ(player->X(), 3);
    // The player is on column 3 with the step to 4 already under way. Lifting the finger does not
    // cut that step short; the slide ends at its landing.
    game::QInputManager::RawTouchHeld = false;
    StepUntilIdle();
    EXPECT_EQ(player->X(), 4);
    EXPECT_FALSE(player->Invincible());
    EXPECT_EQ(Count("InkSlideEnd"), 1);
    EXPECT_EQ(Count("ActionEnd 1"), 1);
}

TEST_F(PlayerActionsTest, InkEyeStopsOnAPortalAndAtTheMapsEdge) {
    Equip(Critter::InkEye);
    Build({".....", ".....", ".....", "##O##"}, 0, 0);
    // The finger stays down for the whole test, so only the portal and the last column can stop
    // the slides.
    game::QInputManager::RawTouchHeld = true;
    player->InputSlide(MoveDirection::Right, false);
    StepUntilIdle();
    EXPECT_EQ(player->X(), 2) << "the portal cell ends the slide";
    EXPECT_TRUE(player->TransitioningToNewEnv) << "and takes the player";
    // Cleared by hand because the portal has claimed the player, and the second slide has to start
    // from the portal's cell.
    player->TransitioningToNewEnv = false;
    player->InputSlide(MoveDirection::Right, false);
    StepUntilIdle();
    EXPECT_EQ(player->X(), 4) << "the last column ends the slide";
    EXPECT_EQ(Count("ActionEnd 1"), 2);
}

TEST_F(PlayerActionsTest, ASwipeTowardAColumnOffTheMapIsRefused) {
    Build({"...", "...", "###"}, 0, 0);
    player->InputSlide(MoveDirection::Left, false);
    EXPECT_FALSE(player->CurrentlyMoving());
    EXPECT_TRUE(heard.empty());
    // The refusal comes before any effect: no event is raised and the camera is not told to lead.
    EXPECT_EQ(camera->focalPointDeltaX(), 0);
}

struct CrystalCase {
    bool crystalax;
    int blockBreaks;
};

class CrystalPunchTest : public PlayerActionsTest, public testing::WithParamInterface<CrystalCase> {};

TEST_P(CrystalPunchTest, ACrystalTakesOneLayerUnlessTheSmashPerkIsOn) {
    const CrystalCase& c = GetParam();
    if (c.crystalax) {
        Equip(Critter::Crystalax);
    }
    // Rows count from the bottom, so the crystal is at (2, 1) with a plain block on top of it at
    // (2, 2).
    Build({"......", "..#...", "..K...", "######"}, 1, 0);
    player->InputDirection(MoveDirection::Right, false);
    StepUntilIdle();
    // One layer is expected in both cases, for different reasons. Without the perk it is what
    // remains of the crystal; with it the crystal is gone and the block from above has fallen into
    // its place. The next check tells the two apart.
    EXPECT_EQ(Cell(2, 1).SolidLayers(), 1);
    EXPECT_EQ(Cell(2, 2).Solid(), !c.crystalax) << "the block above drops into a destroyed crystal's cell";
    EXPECT_EQ(Count("CrystalBreak"), 1);
    EXPECT_EQ(Count("BlockBreak"), c.blockBreaks);
}

INSTANTIATE_TEST_SUITE_P(Perk, CrystalPunchTest, testing::Values(CrystalCase{false, 0}, CrystalCase{true, 1}));

// breakFrame is the frame in which the block breaks and frames is the length of the whole punch,
// both counted from the input.
struct PunchTimeCase {
    bool aggrobear;
    int breakFrame;
    int frames;
};

class PunchTimeTest : public PlayerActionsTest, public testing::WithParamInterface<PunchTimeCase> {};

TEST_P(PunchTimeTest, TheBlockBreaksHalfwayThroughThePunch) {
    const PunchTimeCase& c = GetParam();
    if (c.aggrobear) {
        Equip(Critter::Aggrobear);
    }
    Build({"......", "..#...", "..#...", "######"}, 1, 0);
    player->InputDirection(MoveDirection::Right, false);
    EXPECT_NEAR(player->MoveTime(), c.aggrobear ? 0.225f : 0.3f, 1e-6f);
    // Stops one frame short of the break, so that the single step after it pins the exact frame
    // and not just an upper limit.
    Step(c.breakFrame - 1);
    EXPECT_EQ(Count("BlockBreak"), 0);
    Step();
    EXPECT_EQ(Count("BlockBreak"), 1);
    EXPECT_EQ(c.breakFrame + StepUntilIdle(), c.frames);
    const auto entry = Skeleton().state().GetCurrent(0);
    EXPECT_EQ(entry.animationName(), "Idle");
}

// A punch of 0.3 s is 18 frames and breaks at 9. With Aggrobear 0.225 s is 13.5 frames, rounded up
// to 14, and its half, 6.75, is reached in frame 7.
INSTANTIATE_TEST_SUITE_P(Critters, PunchTimeTest,
                         testing::Values(PunchTimeCase{false, 9, 18}, PunchTimeCase{true, 7, 14}));

TEST_F(PlayerActionsTest, ThePunchClipLastsExactlyThePunch) {
    Equip(Critter::Aggrobear);
    Build({"......", "..#...", "..#...", "######"}, 1, 0);
    player->InputDirection(MoveDirection::Right, false);
    const auto entry = Skeleton().state().GetCurrent(0);
    EXPECT_EQ(entry.animationName(), "Punch");
    // A clip's length divided by its speed is the time it takes on screen, so this holds whatever
    // the clip's own length is.
    EXPECT_NEAR(entry.animationDuration() / entry.timeScale(), 0.225f, 1e-5f);
}

// Clip lengths in the order start, middle, end.
struct ClipSpeedCase {
    const char* name;
    MoveType kind;
    int height;
    float lengths[3];
    float speeds[3];
};

class ClipSpeedTest : public PlayerActionsTest, public testing::WithParamInterface<ClipSpeedCase> {};

TEST_P(ClipSpeedTest, TheClipsFillTheMovesTime) {
    const ClipSpeedCase& c = GetParam();
    Build({"...", "...", "###"}, 1, 0);
    auto data = std::make_shared<engine::skeleton::SkeletonData>();
    const auto names = game::QPlayer::getAnimClipNames(c.kind);
    for (int i = 0; i < 3; ++i) {
        // The clips take the names the player itself looks up, so that getAnimTimeScale finds
        // these lengths in place of the real skeleton's.
        engine::skeleton::Animation clip;
        clip.name = std::string(names[static_cast<std::size_t>(i)]);
        clip.duration = c.lengths[i];
        data->animations.push_back(clip);
    }
    Skeleton().SetSkeletonData(data);
    const auto speeds = player->getAnimTimeScale(c.kind, c.height);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(speeds[static_cast<std::size_t>(i)], c.speeds[i], 1e-4f) << "part " << i;
    }
}

// A move lasts 0.3 s plus 0.15 s for each row dropped. Clips too long for that are all sped up
// alike: 0.9 s of clips in a one-row jump of 0.45 s play at 2. On a drop with time to spare only
// the middle stretches: four rows give 0.9 s, start and end take 0.2, and the middle fills 0.7, a
// speed of 0.1 / 0.7. A slide leaves out its end clip: over two rows, 0.6 less 0.1 leaves 0.5 for
// a middle of 0.2, a speed of 0.4.
INSTANTIATE_TEST_SUITE_P(
    Moves, ClipSpeedTest,
    testing::Values(
        ClipSpeedCase{"AJumpSqueezesAllPartsIntoItsTime", MoveType::Jump, 0, {0.1f, 0.2f, 0.3f}, {2.0f, 2.0f, 2.0f}},
        ClipSpeedCase{"AShortJumpIsStretchedUniformly", MoveType::Jump, 0, {0.05f, 0.05f, 0.05f}, {0.5f, 0.5f, 0.5f}},
        ClipSpeedCase{"AFourRowFallStretchesOnlyTheMiddle", MoveType::Jump, 4, {0.1f, 0.1f, 0.1f}, {1.0f, 0.1f / 0.7f, 1.0f}},
        ClipSpeedCase{"ClipsLongerThanTheFallPlayFaster", MoveType::Jump, 1, {0.3f, 0.3f, 0.3f}, {2.0f, 2.0f, 2.0f}},
        ClipSpeedCase{"ASlideLeavesItsEndOutOfTheSum", MoveType::Slide, 0, {0.1f, 0.2f, 9.0f}, {1.0f, 1.0f, 1.0f}},
        ClipSpeedCase{"ASlideOffTwoRowsStretchesItsMiddle", MoveType::Slide, 2, {0.1f, 0.2f, 0.5f}, {1.0f, 0.4f, 1.0f}}),
    [](const testing::TestParamInfo<ClipSpeedCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerActionsTest, InkEyePlaysTheSlideClipsSlowerWhileTheSlideIsQuicker) {
    Equip(Critter::InkEye);
    Build({"...", "...", "###"}, 1, 0);
    player->InputSlide(MoveDirection::Right, false);
    const auto entry = Skeleton().state().GetCurrent(0);
    EXPECT_EQ(entry.animationName(), "SlideStart");
    const auto speeds = player->getAnimTimeScale(MoveType::Slide, 0);
    // The scale 0.75 is the same ratio as 0.225 s to 0.3 s, but it multiplies the clip's speed.
    // The clip therefore slows down while the slide itself shortens to 14 frames.
    EXPECT_NEAR(entry.timeScale(), 0.75f * speeds[0], 1e-5f);
    EXPECT_EQ(StepUntilIdle(), 14);
}

TEST_F(PlayerActionsTest, KindsWithoutClipsAreLoggedByName) {
    Build({"...", "...", "###"}, 1, 0);
    EXPECT_EQ(game::QPlayer::getAnimClipNames(MoveType::Punch)[0], "");
    EXPECT_TRUE(log.Contains("getAnimClipNames: Unhandled MoveType: Punch"));
    // A kind without clips still gets a usable speed of 1, along with the log entry, so playback
    // is neither stopped nor divided by zero.
    EXPECT_EQ(player->getAnimTimeScale(MoveType::Fall, 2)[1], 1.0f);
    EXPECT_TRUE(log.Contains("getAnimTimeScale: Unhandled MoveType: Fall"));
}

} // namespace
