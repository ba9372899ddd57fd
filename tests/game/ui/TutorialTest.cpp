/*
 * Drives the tutorial by hand, one fixed frame at a time, and checks what it shows and which
 * inputs it locks. Climbed heights and lesson requests go in; the results are read from the scene
 * objects through Look, from the static checkpoints and freeze flags, and from the profile's seen
 * flags. The fixtures build on each other: the bare height handler, then the first run and the
 * side lessons without a player, then both with a real player and creep. The static flags are
 * shared by all of these, so each fixture resets them, and a profile flag that decides how the
 * manager starts has to be set before the manager is made.
 */
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/i18n/Localization.h"
#include "game/content/Content.h"
#include "game/content/scenes/TutorialLayout.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDebugManager.h"
#include "game/player/PlayerScene.h"
#include "game/progression/ProfileFixture.h"
#include "game/ui/QTutorialManager.h"
#include "game/ui/TutorialFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using game::QTutorialManager;
using game::PlayerManager;
using tutorial_test::ClimbTo;
using tutorial_test::ResetTutorialStatics;

// One step is about 0.017 s, so 0.5 s is 30 frames. The times checked below keep at least a few
// frames away from the event they surround.
constexpr float kFrame = 1.0f / 60.0f;

// What the tutorial shows, read from its scene objects.
struct Look {
    // Not owned, and read afresh on each call. Once a test has destroyed the tutorial's object,
    // none of these readers may be called.
    const QTutorialManager* tutorial;

    // Gives the localization key, not the translated text, so most tests can tell messages apart
    // without loading any terms. After a side lesson ends the key reads "-".
    std::string Term() const { return tutorial->bubbleText->GetComponent<engine::Localize>()->term(); }
    // Reads the object's own active switch. The host goes inactive only after its slide out, so
    // this stays true for a moment after the exit has begun.
    bool Host() const { return tutorial->host->activeSelf(); }
    bool Bubble() const { return tutorial->speechBubble->activeSelf(); }
    bool Hands() const { return tutorial->handsOnDevice->activeSelf(); }
    // The glow is judged by its alpha: above 0 while the edges blink, back to 0 once the blink is
    // switched off.
    float LeftGlow() const { return tutorial->leftGlow->GetColor().a; }
    float RightGlow() const { return tutorial->rightGlow->GetColor().a; }
    engine::Vector2 HostAt() const {
        return tutorial->host->GetComponent<engine::RectTransform>()->anchoredPosition();
    }
    float BubbleScale() const { return tutorial->speechBubble->transform().localScale().x; }
};

// ---- The height handler ----

struct HeightCase {
    const char* name;
    // Has to be as long as checkpointsAfterEach, because the test walks the heights and uses the
    // same index in both lists.
    std::vector<std::uint32_t> heights;
    std::vector<std::string> checkpointsAfterEach; // the set checkpoints, "" to "123"
};

// Lists the set checkpoints in number order, not in the order they were reached: height 8 followed
// by height 6 gives "2" and then "12".
std::string Checkpoints() {
    std::string set;
    set += QTutorialManager::HasReachedTutorialCheckpoint1 ? "1" : "";
    set += QTutorialManager::HasReachedTutorialCheckpoint2 ? "2" : "";
    set += QTutorialManager::HasReachedTutorialCheckpoint3 ? "3" : "";
    return set;
}

// Needs no manager or scene, since the handler and the flags it sets are static. Resetting on both
// sides keeps flags from an earlier test out and this test's flags in.
class HeightHandlerTest : public testing::TestWithParam<HeightCase> {
protected:
    void SetUp() override { ResetTutorialStatics(); }
    void TearDown() override { ResetTutorialStatics(); }
};

// Passes each height straight to the handler and compares the whole set after every call, so a
// checkpoint set one call too early or too late shows up. The lock can be compared with checkpoint
// 2 because nothing in these sequences performs the slide that would lift it.
TEST_P(HeightHandlerTest, EachHeightSetsAtMostTheHighestUnsetCheckpointItReaches) {
    const HeightCase& c = GetParam();
    for (std::size_t i = 0; i < c.heights.size(); ++i) {
        QTutorialManager::OnTutorialHeightChange(c.heights[i]);
        EXPECT_EQ(Checkpoints(), c.checkpointsAfterEach[i]) << "after height " << c.heights[i];
        EXPECT_EQ(QTutorialManager::FreezeAllButSlide, QTutorialManager::HasReachedTutorialCheckpoint2)
            << "checkpoint 2 brings the slide lock";
    }
}

// The thresholds are 6, 8 and 13, and one call sets one checkpoint at most. Height 13 from a fresh
// start sets 3, a second 13 sets 2, a third sets 1 and a fourth changes nothing. In NineThenSeven,
// 9 sets 2, 7 then fills in 1, and the last 9 is still below 13. Each case name becomes part of
// the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Sequences, HeightHandlerTest,
    testing::Values(HeightCase{"RowByRow", {1, 5, 6, 7, 8, 12, 13, 20}, {"", "", "1", "1", "12", "12", "123", "123"}},
                    HeightCase{"AJumpToThirteenFillsInDownwards", {13, 13, 13, 13}, {"3", "23", "123", "123"}},
                    HeightCase{"EightBeforeSix", {8, 6}, {"2", "12"}},
                    HeightCase{"NineThenSeven", {9, 7, 9}, {"2", "12", "12"}},
                    HeightCase{"BelowTheFirstThreshold", {0, 5}, {"", ""}}),
    [](const testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

// ---- The first run, without a player or a game manager ----

class FirstRunTest : public progression_test::ProfileTest {
protected:
    // The statics are cleared before the manager is made, so it starts with no checkpoint and no
    // lock. The one frame run here is not counted in elapsed, which makes every time in the tests
    // relative to the end of that frame.
    void SetUp() override {
        ProfileTest::SetUp();
        ResetTutorialStatics();
        tutorial = &game::content::MakeTutorial();
        look = Look{tutorial};
        app.Frame(kFrame); // the start hook
    }
    void TearDown() override {
        ResetTutorialStatics();
        ProfileTest::TearDown();
    }

    // Steps frames until this many seconds have passed since the first frame.
    void Until(float seconds) {
        // The small margin absorbs the rounding error of adding 1/60 many times, which could
        // otherwise cost an extra frame: Until(1.2f) from zero is meant to run 72 frames. A time
        // already reached steps nothing.
        while (elapsed < seconds - 1e-4f) {
            app.Frame(kFrame);
            elapsed += kFrame;
        }
    }
    // Counts from the time reached so far. Frames a test steps through app directly are not added
    // to elapsed, so a later Until would run that much later than its number says.
    void For(float seconds) { Until(elapsed + seconds); }

    // Declared before app, so it is built first and destroyed last and spans the whole life of the
    // app.
    engine::ScopedLogCapture log;
    engine::App app;
    QTutorialManager* tutorial = nullptr;
    Look look{nullptr};
    float elapsed = 0.0f;
};

// Most events are pinned by a read on either side. The host enters at 1.3 s, the first message
// pops at 1.5 s and the hands follow at 4.5 s, so the hands are checked at 4.4 s and 4.6 s.
// Changing one delay in the sequence shifts every later time here.
TEST_F(FirstRunTest, TheFirstMessagesComeInTheirOrderAndTheHostLeavesToWaitForRowSix) {
    Until(1.2f);
    EXPECT_FALSE(look.Host());
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText1");
    Until(1.45f);
    EXPECT_TRUE(look.Host()) << "in at 1.3 s";
    EXPECT_FALSE(look.Bubble());
    Until(1.6f);
    EXPECT_TRUE(look.Bubble()) << "the first message pops 0.2 s later";
    Until(4.4f);
    EXPECT_FALSE(look.Hands());
    Until(4.6f);
    EXPECT_TRUE(look.Hands()) << "3 s after the first message";
    Until(4.95f);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText2");
    Until(7.8f);
    EXPECT_TRUE(look.Hands());
    Until(8.3f);
    EXPECT_FALSE(look.Hands()) << "out 3 s after the second message popped, hidden 0.3 s later";
    EXPECT_FLOAT_EQ(look.LeftGlow(), 0.0f);
    Until(8.8f);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText3");
    EXPECT_GT(look.LeftGlow(), 0.0f) << "the edges blink with the third message";
    Until(13.0f);
    EXPECT_TRUE(look.Host());
    Until(13.5f);
    EXPECT_FALSE(look.Host()) << "4.5 s after the third message the host leaves";
    EXPECT_FALSE(look.Bubble());
    Until(20.0f);
    EXPECT_FALSE(look.Host()) << "and waits for a checkpoint";

    // The opening talk is over by now, so checkpoint 1 has no message left to cut short. It is row
    // 8 that brings the host back, with the slide lesson's text.
    ClimbTo(6);
    For(0.5f);
    EXPECT_FALSE(look.Host()) << "row 6 after the talk has nothing left to stop";
    ClimbTo(8);
    For(0.55f);
    EXPECT_TRUE(look.Host());
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText5");
    For(1.0f);
    EXPECT_NEAR(look.LeftGlow(), 0.0f, 1e-4f) << "the blink was switched off";
}

// The sequence looks at the checkpoint between its steps, not while one is running. Row 6 at 1.0 s
// therefore still lets the host in at 1.3 s and the message pop at 1.5 s, and the exit comes after
// that. The term stays at the first message because leaving does not clear it.
TEST_F(FirstRunTest, RowSixDuringTheFirstMessagesSendsTheHostAwayAtTheNextStep) {
    Until(1.0f);
    ClimbTo(6);
    Until(1.45f);
    EXPECT_TRUE(look.Host()) << "the host still comes in and the first message still pops";
    Until(1.6f);
    EXPECT_TRUE(look.Bubble());
    Until(1.95f);
    EXPECT_FALSE(look.Host()) << "and both leave at the next step";
    EXPECT_FALSE(look.Bubble());
    Until(10.0f);
    EXPECT_FALSE(look.Hands()) << "the hands never came";
    EXPECT_FALSE(look.Host()) << "it waits for row 8";
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText1");
    EXPECT_NEAR(look.LeftGlow(), 0.0f, 1e-4f);
    ClimbTo(8);
    For(0.55f);
    EXPECT_TRUE(look.Host());
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText5");
}

// The wait after the first message runs from about 1.5 s to 4.5 s. Row 6 at 2.0 s falls inside it
// and does not shorten it: the hands still come in at 4.5 s, and the host leaves at the step after
// that, before the second message.
TEST_F(FirstRunTest, RowSixDuringAWaitIsActedOnWhenTheWaitEnds) {
    Until(2.0f);
    ClimbTo(6);
    Until(4.7f);
    EXPECT_TRUE(look.Hands()) << "the step under way brings the hands in";
    EXPECT_TRUE(look.Host());
    Until(5.2f);
    EXPECT_FALSE(look.Host()) << "the next step takes the exit";
    EXPECT_TRUE(look.Hands()) << "the hands stay up until the slide lesson";
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText1");
}

// The early exit takes away the host but not the hands. Row 8 starts their slide out, which is
// still under way 0.2 s later and finished by 0.55 s; the slide lesson's message follows.
TEST_F(FirstRunTest, AHandsPictureThatIsUpStaysUntilTheSlideLesson) {
    Until(6.0f);
    ASSERT_TRUE(look.Hands());
    ClimbTo(6);
    Until(8.5f);
    EXPECT_FALSE(look.Host()) << "the checkpoint exit at the next step";
    EXPECT_TRUE(look.Hands());
    ClimbTo(8);
    For(0.2f);
    EXPECT_TRUE(look.Hands()) << "sliding away";
    For(0.35f);
    EXPECT_FALSE(look.Hands());
    For(0.5f);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText5");
}

TEST_F(FirstRunTest, RowsSixAndEightInOneWaitGoStraightToTheSlideLesson) {
    Until(2.0f);
    ClimbTo(6);
    ClimbTo(8);
    // Read with no frame in between: the handler sets the lock during the climb itself, long
    // before the lesson that explains it is on screen.
    EXPECT_TRUE(QTutorialManager::FreezeAllButSlide);
    Until(4.55f);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText1");
    // Checked on each of the 60 frames because a host that left and came straight back would look
    // right at the end of the second. By then the sequence has gone from the first message to the
    // slide lesson.
    for (int frame = 0; frame < 60; ++frame) {
        app.Frame(kFrame);
        EXPECT_TRUE(look.Host()) << "the host never leaves, frame " << frame;
    }
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText5");
}

TEST_F(FirstRunTest, WithoutAPlayerTheLastMessageStaysThreeSeconds) {
    Until(0.5f);
    ClimbTo(6);
    ClimbTo(8);
    Until(5.0f);
    ASSERT_EQ(look.Term(), "Tutorial/tutorialText5");
    QTutorialManager::FreezeAllButSlide = false; // the slide, by hand: there is no player here
    For(0.1f);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText6");
    For(4.5f);
    EXPECT_FALSE(look.Host());
    // Row 13 brings the last message. With no player to enter the portal it ends by time alone:
    // the host is still there 3.2 s and 3.5 s after the climb and gone at 3.7 s.
    ClimbTo(13);
    For(0.3f);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText7");
    For(2.9f);
    EXPECT_TRUE(look.Host());
    For(0.3f);
    EXPECT_TRUE(look.Host()) << "out after 3 s, hidden 0.4 s later";
    For(0.2f);
    EXPECT_FALSE(look.Host());
    EXPECT_FALSE(look.Bubble());
    // RemoveAll returns how many handlers it removed for this owner, so 0 means the tutorial had
    // already unsubscribed by itself. The call would also remove a handler it found, so it has to
    // come last.
    EXPECT_EQ(PlayerManager::OnTutorialHeightChange.RemoveAll(tutorial), 0u) << "the height handler is gone";
}

// The test resets no statics between the two tutorials, so the lock and the checkpoints must be
// cleared by the game's own code. The frame after Destroy gives the old object time to go before
// its successor is made. From there on tutorial and look point at the old one and are left alone.
TEST_F(FirstRunTest, AFirstRunLeftAtTheSlideLessonDoesNotLockTheNextOne) {
    Until(0.5f);
    ClimbTo(6);
    ClimbTo(8);
    ASSERT_TRUE(QTutorialManager::FreezeAllButSlide);
    engine::Destroy(tutorial->gameObject()); // the player quits to the title at row 8
    app.Frame(kFrame);
    PlayerManager::ResetRunData();
    game::content::MakeTutorial();
    app.Frame(kFrame);
    app.Frame(kFrame);
    EXPECT_FALSE(QTutorialManager::FreezeAllButSlide);
    EXPECT_EQ(Checkpoints(), "");
}

// ---- The side lessons, without a game manager ----

class LessonsUnitTest : public FirstRunTest {
protected:
    // The flag turns true only after the base set-up has made the manager and run its first frame.
    // ManagerLifeTest covers a profile that was finished before the manager existed.
    void SetUp() override {
        FirstRunTest::SetUp();
        Profile().HasFinishedTutorial = true;
    }
};

// Each app frame moves the lesson on while game time reports a delta of 0, so the lesson has to
// run on engine time; on game time it would wait for itself forever. 12.9 s is 774 frames, and
// three frames either way are allowed.
TEST_F(LessonsUnitTest, FourMessagesHoldTheGameForTwelvePointNineSecondsOfEngineTime) {
    tutorial->ShowCritterTutorial();
    EXPECT_TRUE(QTutorialManager::FreezeAll);
    EXPECT_TRUE(game::KXTime::IsPaused());
    EXPECT_EQ(look.Term(), "Tutorial/tutorialCritterCaught1");
    int frames = 0;
    std::vector<std::string> terms;
    // The cap of 2000 frames, about 33 s, turns a lesson that never ends into a failed check
    // instead of an endless loop.
    while (tutorial->IsPlayingLesson() && frames < 2000) {
        app.Frame(kFrame);
        ++frames;
        // Asked again after the frame, because the frame that ends the lesson also lets game time
        // go on.
        if (tutorial->IsPlayingLesson()) {
            EXPECT_FLOAT_EQ(game::KXTime::deltaTime(), 0.0f) << "game time stands still";
        }
        // Records a term only when it changes, which leaves the order of the messages. The closing
        // "-" comes from the frame in which the lesson ends.
        if (terms.empty() || terms.back() != look.Term()) {
            terms.push_back(look.Term());
        }
        // One second in, the host has finished its slide and the bubble its pop, so both can be
        // compared with their resting values.
        if (frames == 60) {
            EXPECT_NEAR(look.HostAt().x, QTutorialManager::LessonHostX, 0.5f);
            EXPECT_NEAR(look.HostAt().y, QTutorialManager::LessonHostY, 0.5f);
            EXPECT_NEAR(look.BubbleScale(), 1.0f, 1e-3f);
        }
    }
    EXPECT_NEAR(frames * kFrame, 12.9f, 3 * kFrame);
    EXPECT_EQ(terms, (std::vector<std::string>{"Tutorial/tutorialCritterCaught1", "Tutorial/tutorialCritterCaught2",
                                               "Tutorial/tutorialCritterCaught3", "Tutorial/tutorialCritterCaught4",
                                               "-"}));
    EXPECT_FALSE(game::KXTime::IsPaused());
    EXPECT_FALSE(QTutorialManager::FreezeAll);
    EXPECT_FALSE(look.Host());
    EXPECT_FALSE(look.Bubble());
    EXPECT_EQ(tutorial->bubbleText->text(), "");
    EXPECT_TRUE(Profile().HasSeenCritterTutorial);
    EXPECT_TRUE(SaveRequested());
}

// The slam lesson normally waits for the creep. Without a game manager there is no creep to wait
// for, so it begins right away and sets its lock without pausing game time.
TEST_F(LessonsUnitTest, WithoutAGameManagerTheSlamLessonStartsAtOnce) {
    tutorial->ShowButtSlamTutorial();
    For(0.5f);
    EXPECT_TRUE(QTutorialManager::FreezeAll);
    EXPECT_FALSE(game::KXTime::IsPaused()) << "the slam lesson never stops the game";
    EXPECT_EQ(look.Term(), "Tutorial/tutorialButtslam1");
}

// Checks 22 terms: seven for the first run and 4 + 2 + 4 + 5 for the side lessons. A message added
// to a lesson needs its count raised here, or its text goes unchecked.
TEST_F(LessonsUnitTest, EveryMessageHasItsEnglishTextAndTheBubbleShowsIt) {
    game::content::LoadTerms();
    std::vector<std::string> terms;
    for (int i = 1; i <= 7; ++i) {
        terms.push_back("Tutorial/tutorialText" + std::to_string(i));
    }
    // Only the first entry spells out its type. The type of the list is deduced from it and the
    // other entries convert to match.
    for (const auto& [lesson, count] : {std::pair<std::string, int>{"Mission", 4}, {"Slide", 2},
                                        {"CritterCaught", 4}, {"Buttslam", 5}}) {
        for (int i = 1; i <= count; ++i) {
            terms.push_back("Tutorial/tutorial" + lesson + std::to_string(i));
        }
    }
    for (const std::string& term : terms) {
        const auto text = engine::Localization::TryTranslate(term);
        EXPECT_TRUE(text.has_value() && !text->empty()) << term;
    }
    tutorial->ShowSlideProjectileTutorial();
    EXPECT_EQ(tutorial->bubbleText->text(), *engine::Localization::TryTranslate("Tutorial/tutorialSlide1"));
    // The loaded terms are shared by the whole process, so they are dropped again before the next
    // test.
    engine::Localization::Reset();
}

struct EntryPoint {
    const char* name;
    // A pointer to the member function, so that one test body can run every lesson's entry point
    // through std::invoke.
    void (QTutorialManager::*show)();
};

class SkippedLessonTest : public LessonsUnitTest, public testing::WithParamInterface<EntryPoint> {};

TEST_P(SkippedLessonTest, TheSkipSwitchStartsNoLessonAndSetsNoFlag) {
    game::DebugSwitches switches;
    switches.SkipTutorial = true;
    // Nothing below reads this object: making it is what puts the switch into effect. It stays in
    // scope through the whole wait.
    const game::QDebugManager debug(switches);
    std::invoke(GetParam().show, *tutorial);
    // Well past the 12.9 s of a four-message lesson, so one that had started after all would have
    // left its flag behind.
    For(20.0f);
    EXPECT_FALSE(tutorial->IsPlayingLesson());
    EXPECT_FALSE(QTutorialManager::FreezeAll);
    EXPECT_FALSE(game::KXTime::IsPaused());
    EXPECT_FALSE(look.Host());
    const PlayerManager& profile = Profile();
    EXPECT_FALSE(profile.HasSeenMissionTutorial || profile.HasSeenSlideUnderSlimeTutorial ||
                 profile.HasSeenCritterTutorial || profile.HasSeenGrumpyBottomTutorial);
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, SkippedLessonTest,
                         testing::Values(EntryPoint{"Missions", &QTutorialManager::ShowMissionTutorial},
                                         EntryPoint{"Slide", &QTutorialManager::ShowSlideProjectileTutorial},
                                         EntryPoint{"Critter", &QTutorialManager::ShowCritterTutorial},
                                         EntryPoint{"Slam", &QTutorialManager::ShowButtSlamTutorial}),
                         [](const testing::TestParamInfo<EntryPoint>& info) { return std::string(info.param.name); });

// The second request comes one second into the lesson. After 14 s in all there has been time for
// one telling but not for two. Clearing the profile flag and asking again shows that the manager
// remembers the telling apart from the profile.
TEST_F(LessonsUnitTest, TheMissionLessonIsToldOncePerScene) {
    tutorial->ShowMissionTutorial();
    For(1.0f);
    tutorial->ShowMissionTutorial();
    For(13.0f);
    EXPECT_FALSE(tutorial->IsPlayingLesson());
    EXPECT_TRUE(Profile().HasSeenMissionTutorial);
    Profile().HasSeenMissionTutorial = false;
    tutorial->ShowMissionTutorial();
    EXPECT_FALSE(tutorial->IsPlayingLesson()) << "not again in this scene";
    For(14.0f);
    EXPECT_FALSE(Profile().HasSeenMissionTutorial);
}

TEST_F(LessonsUnitTest, ALessonAskedForDuringAnotherStartsWhenThatOneEnds) {
    tutorial->ShowCritterTutorial();
    For(2.0f);
    tutorial->ShowSlideProjectileTutorial();
    tutorial->ShowSlideProjectileTutorial(); // asked twice while waiting: told once
    EXPECT_EQ(look.Term(), "Tutorial/tutorialCritterCaught1");
    Until(12.8f);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialCritterCaught4");
    EXPECT_FALSE(Profile().HasSeenSlideUnderSlimeTutorial);
    Until(13.4f);
    EXPECT_TRUE(Profile().HasSeenCritterTutorial);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialSlide1");
    EXPECT_TRUE(game::KXTime::IsPaused()) << "the second lesson holds the game again";
    EXPECT_TRUE(QTutorialManager::FreezeAll);
    Until(13.0f + 6.8f);
    EXPECT_TRUE(Profile().HasSeenSlideUnderSlimeTutorial);
    EXPECT_FALSE(tutorial->IsPlayingLesson());
    EXPECT_FALSE(game::KXTime::IsPaused());
    For(10.0f);
    EXPECT_FALSE(look.Host()) << "the slide lesson was told once";
}

struct MidLessonCase {
    const char* name;
    void (QTutorialManager::*show)();
    // Seconds from the request to the moment the scene is left.
    float leaveAt;
};

class SceneChangeMidLessonTest : public LessonsUnitTest, public testing::WithParamInterface<MidLessonCase> {};

// Ends the lesson by destroying its object, so the releases have to come from the manager's own
// removal and not from the lesson's last step. The first check makes sure there was a lock to
// release; without it the test could pass on a lesson that had not begun.
TEST_P(SceneChangeMidLessonTest, LeavingTheSceneReleasesThePauseAndTheLocks) {
    const MidLessonCase& c = GetParam();
    std::invoke(c.show, *tutorial);
    For(c.leaveAt);
    EXPECT_TRUE(QTutorialManager::FreezeAll || QTutorialManager::FreezeAllButSlam);
    engine::Destroy(tutorial->gameObject());
    app.Frame(kFrame);
    EXPECT_FALSE(game::KXTime::IsPaused());
    EXPECT_FALSE(QTutorialManager::FreezeAll);
    EXPECT_FALSE(QTutorialManager::FreezeAllButSlam);
    EXPECT_EQ(QTutorialManager::Instance.Get(), nullptr);
    EXPECT_FALSE(Profile().HasSeenMissionTutorial || Profile().HasSeenGrumpyBottomTutorial)
        << "a lesson cut short is told again next time";
}

// The two slam cases stop at different locks: at 1 s the lesson still holds FreezeAll, and at 5 s
// it has moved on to FreezeAllButSlam and waits for a slam that cannot come without a player.
INSTANTIATE_TEST_SUITE_P(
    Lessons, SceneChangeMidLessonTest,
    testing::Values(MidLessonCase{"TalkingLesson", &QTutorialManager::ShowMissionTutorial, 5.0f},
                    MidLessonCase{"SlamLessonBeforeItsSecondMessage", &QTutorialManager::ShowButtSlamTutorial, 1.0f},
                    MidLessonCase{"SlamLessonWaitingForTheSlam", &QTutorialManager::ShowButtSlamTutorial, 5.0f}),
    [](const testing::TestParamInfo<MidLessonCase>& info) { return std::string(info.param.name); });

// ---- The manager's life ----

struct FlagsCase {
    const char* name;
    // Filled in by position, so swapping two values still compiles. The cases list mission, slam,
    // slide, critter and then whether the manager is expected to stay.
    bool mission, slam, slide, critter;
    bool kept;
};

// Built on the plain profile fixture because the flags have to be in place before the manager is
// made, and FirstRunTest makes it during set-up.
class ManagerLifeTest : public progression_test::ProfileTest, public testing::WithParamInterface<FlagsCase> {
protected:
    void TearDown() override {
        ResetTutorialStatics();
        ProfileTest::TearDown();
    }
    engine::ScopedLogCapture log;
    engine::App app;
};

// One unseen lesson is enough to keep the manager. When all four are seen, both the static
// instance and the scene object must be gone after three frames.
TEST_P(ManagerLifeTest, AFinishedTutorialKeepsTheManagerUntilAllFourLessonsWereSeen) {
    const FlagsCase& c = GetParam();
    PlayerManager& profile = Profile();
    profile.HasFinishedTutorial = true;
    profile.HasSeenMissionTutorial = c.mission;
    profile.HasSeenGrumpyBottomTutorial = c.slam;
    profile.HasSeenSlideUnderSlimeTutorial = c.slide;
    profile.HasSeenCritterTutorial = c.critter;
    game::content::MakeTutorial();
    app.RunFrames(3, kFrame);
    EXPECT_EQ(QTutorialManager::Instance.Get() != nullptr, c.kept);
    EXPECT_EQ(engine::GameObject::Find("Tutorial") != nullptr, c.kept);
}

INSTANTIATE_TEST_SUITE_P(Flags, ManagerLifeTest,
                         testing::Values(FlagsCase{"AllFourSeen", true, true, true, true, false},
                                         FlagsCase{"OnlyTheCritterLessonLeft", true, true, true, false, true},
                                         FlagsCase{"OnlyTheMissionLessonLeft", false, true, true, true, true},
                                         FlagsCase{"NoneSeen", false, false, false, false, true}),
                         [](const testing::TestParamInfo<FlagsCase>& info) { return std::string(info.param.name); });

// ---- With the real player and game manager ----

class TutorialPlayerTest : public playertest::PlayerSceneTest {
protected:
    void TearDown() override {
        ResetTutorialStatics();
        PlayerSceneTest::TearDown();
    }

    // The player's scene with the tutorial's own layout in place of a bare manager.
    void BuildWithTutorial(bool firstRun) {
        // The statics and the profile flag come first, since the manager picks its behaviour from
        // them when it starts. The player's scene is built last, around a tutorial that already
        // exists.
        ResetTutorialStatics();
        Profile().HasFinishedTutorial = !firstRun;
        engine::GameObject& creatures = engine::GameObject::Create("Creatures");
        enemies = &creatures.AddComponent<game::QEnemyManager>();
        critters = &creatures.AddComponent<game::QCritterManager>();
        tutorial = &game::content::MakeTutorial();
        look = Look{tutorial};
        Build({"..........", "..........", "..........", "##########"}, 4, 0);
    }
    // Rounds to the nearest whole frame. A plain cast could turn 0.5 s into 29 frames when the
    // division lands just under 30.
    void For(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

    // Whether a tap to the right moves the player.
    bool TapMoves() {
        // Compares columns only, so a tap that ends where it began counts as no move. Time passes
        // until the player is idle, and a tap that works leaves the player in a new column for the
        // next check.
        const int x = player->X();
        player->InputDirection(game::MoveDirection::Right, false);
        StepUntilIdle();
        return player->X() != x;
    }

    Look look{nullptr};
};

// A refused tap and two more seconds leave the message as it was, so neither trying nor waiting
// ends the lesson. The slide clears the lock, and the sequence, which watches that lock, shows the
// next message within 0.1 s.
TEST_F(TutorialPlayerTest, AtRowEightOnlyASlideMovesThePlayerAndTheNextMessageFollowsIt) {
    BuildWithTutorial(true);
    For(0.5f);
    ClimbTo(6);
    ClimbTo(8);
    For(5.0f);
    ASSERT_EQ(look.Term(), "Tutorial/tutorialText5");
    EXPECT_FALSE(TapMoves()) << "no step, jump or punch";
    For(2.0f);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText5") << "the lesson waits for the slide";
    const int x = player->X();
    player->InputSlide(game::MoveDirection::Right, false);
    StepUntilIdle();
    EXPECT_NE(player->X(), x) << "the slide is allowed";
    EXPECT_FALSE(QTutorialManager::FreezeAllButSlide);
    For(0.1f);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialText6");
    EXPECT_TRUE(TapMoves()) << "free again";
}

// Without a player the last message stays for 3 s and then slides out. Here the portal flag cuts
// it off half a second after the climb, and two frames are enough for the host, the bubble and the
// height handler to be gone.
TEST_F(TutorialPlayerTest, ThePortalDuringTheLastMessageEndsTheSequenceAtOnce) {
    BuildWithTutorial(true);
    For(0.5f);
    ClimbTo(6);
    ClimbTo(8);
    For(5.0f);
    player->InputSlide(game::MoveDirection::Right, false);
    StepUntilIdle();
    For(4.5f);
    ClimbTo(13);
    For(0.5f);
    ASSERT_EQ(look.Term(), "Tutorial/tutorialText7");
    ASSERT_TRUE(look.Host());
    player->TransitioningToNewEnv = true; // stepping into the portal
    Step(2);
    EXPECT_FALSE(look.Host()) << "hidden at once, with no wait for its slide";
    EXPECT_FALSE(look.Bubble());
    EXPECT_EQ(PlayerManager::OnTutorialHeightChange.RemoveAll(tutorial), 0u) << "the sequence has ended";
    player->TransitioningToNewEnv = false;
}

TEST_F(TutorialPlayerTest, ATalkingLessonLeavesTheCreepAndTheLavaRunningEvenWhenTheyHadNotStarted) {
    BuildWithTutorial(false);
    // Fixes the starting point: the creep is off beforehand, so finding it on at the end is the
    // lesson's doing.
    ASSERT_FALSE(manager->DoCreep());
    tutorial->ShowSlideProjectileTutorial();
    EXPECT_FALSE(TapMoves());
    For(6.8f);
    EXPECT_FALSE(tutorial->IsPlayingLesson());
    EXPECT_TRUE(manager->DoCreep());
    EXPECT_TRUE(TapMoves());
}

// Follows the slam lesson through its phases: waiting for the creep, FreezeAll during the first
// message, FreezeAllButSlam from the second message until a slam, then the rest of the talk. A
// slam during the first phase of the talk changes nothing, because the lesson starts to look for
// one only with its second message.
TEST_F(TutorialPlayerTest, TheSlamLessonWaitsForTheCreepAndOnlyALaterSlamEndsIt) {
    BuildWithTutorial(false);
    tutorial->ShowButtSlamTutorial();
    For(2.0f);
    EXPECT_FALSE(look.Host()) << "the creep has not started yet";
    EXPECT_FALSE(QTutorialManager::FreezeAll);

    PlayerManager::SetHeight(5); // the creep starts at row 5
    For(0.5f);
    EXPECT_TRUE(look.Host());
    EXPECT_EQ(look.Term(), "Tutorial/tutorialButtslam1");
    EXPECT_FALSE(manager->DoCreep()) << "the lesson holds the creep";
    EXPECT_FALSE(TapMoves());
    player->ButtSlam(); // too early: it does not count
    StepUntilIdle();
    For(3.0f);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialButtslam2");
    EXPECT_TRUE(QTutorialManager::FreezeAllButSlam);
    EXPECT_FALSE(TapMoves());
    const int x = player->X();
    player->InputSlide(game::MoveDirection::Right, false);
    StepUntilIdle();
    EXPECT_EQ(player->X(), x) << "no slide either";
    For(2.0f);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialButtslam2") << "waiting for the slam";

    player->ButtSlam();
    // Checked before any frame is stepped: the slam itself lifts the lock, and the lesson notices
    // on a later frame.
    EXPECT_FALSE(QTutorialManager::FreezeAllButSlam);
    StepUntilIdle();
    For(0.3f);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialButtslam3");
    For(9.5f);
    EXPECT_FALSE(tutorial->IsPlayingLesson());
    EXPECT_TRUE(Profile().HasSeenGrumpyBottomTutorial);
    EXPECT_TRUE(manager->DoCreep());
    EXPECT_FALSE(look.Host());
    EXPECT_FLOAT_EQ(look.LeftGlow(), 0.0f);
    EXPECT_FLOAT_EQ(look.RightGlow(), 0.0f);
    EXPECT_FALSE(game::KXTime::IsPaused());
}

// The slam lesson was asked for first but has not begun, so it does not block the critter lesson.
// No height is set in this test, so the creep it waits for can come only from the end of that
// talk, after about 12.9 of the 13.2 s stepped here.
TEST_F(TutorialPlayerTest, ASlamLessonWaitingForTheCreepHoldsUpNoOtherLesson) {
    BuildWithTutorial(false);
    tutorial->ShowButtSlamTutorial();
    For(1.0f);
    tutorial->ShowCritterTutorial();
    EXPECT_EQ(look.Term(), "Tutorial/tutorialCritterCaught1") << "told at once";
    For(12.0f);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialCritterCaught4");
    For(1.2f);
    EXPECT_TRUE(Profile().HasSeenCritterTutorial);
    EXPECT_EQ(look.Term(), "Tutorial/tutorialButtslam1") << "the talk leaves the creep running, so the slam lesson follows";
    EXPECT_TRUE(QTutorialManager::FreezeAll);
}

TEST_F(TutorialPlayerTest, ATalkAskedForDuringTheSlamLessonWaitsForTheSlamAndTheLocksNeverMix) {
    BuildWithTutorial(false);
    tutorial->ShowButtSlamTutorial();
    PlayerManager::SetHeight(5); // the creep starts
    For(3.6f);
    ASSERT_EQ(look.Term(), "Tutorial/tutorialButtslam2");
    tutorial->ShowCritterTutorial(); // the slam brings a catch, say
    // FreezeAll belongs to a talk and FreezeAllButSlam to the wait for the slam. With both set,
    // the slam the lesson waits for would be locked out, so this is checked on every frame; an
    // overlap of a single frame would not show in the end state.
    const auto mixed = [] { return QTutorialManager::FreezeAll && QTutorialManager::FreezeAllButSlam; };
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        ASSERT_FALSE(mixed()) << "frame " << frame;
    }
    EXPECT_EQ(look.Term(), "Tutorial/tutorialButtslam2") << "the talk waits";
    EXPECT_FALSE(game::KXTime::IsPaused());

    std::vector<std::string> terms{look.Term()};
    player->ButtSlam();
    // Steps for at most 12 s and normally stops as soon as the critter lesson's first message
    // appears. The "-" left between the two lessons is skipped, so the list holds only real
    // messages.
    for (int frame = 0; frame < 60 * 12 && !Profile().HasSeenCritterTutorial; ++frame) {
        Step();
        ASSERT_FALSE(mixed()) << "frame " << frame;
        if (look.Term() != "-" && (terms.empty() || terms.back() != look.Term())) {
            terms.push_back(look.Term());
        }
        if (look.Term() == "Tutorial/tutorialCritterCaught1") {
            break;
        }
    }
    EXPECT_EQ(terms, (std::vector<std::string>{"Tutorial/tutorialButtslam2", "Tutorial/tutorialButtslam3",
                                               "Tutorial/tutorialButtslam4", "Tutorial/tutorialButtslam5",
                                               "Tutorial/tutorialCritterCaught1"}));
    EXPECT_TRUE(Profile().HasSeenGrumpyBottomTutorial);
    EXPECT_TRUE(QTutorialManager::FreezeAll);
    EXPECT_TRUE(game::KXTime::IsPaused()) << "the talk holds the game once the slam lesson is over";
    // Slightly more than the 12.9 s of the critter lesson, so it has ended and both locks must be
    // open.
    For(13.0f);
    EXPECT_TRUE(Profile().HasSeenCritterTutorial);
    EXPECT_FALSE(QTutorialManager::FreezeAll || QTutorialManager::FreezeAllButSlam);
    EXPECT_TRUE(manager->DoCreep());
}

} // namespace
