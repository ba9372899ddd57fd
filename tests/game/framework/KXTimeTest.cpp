/*
 * Checks the game's pause clock, which keeps soft and deep pause holders in two separate sets.
 * Either set stops KXTime, while a deep hold also stops the engine's own time scale. Scripted
 * steps cover the holder bookkeeping and its notices. Further tests cover delta time, waits that
 * count in game time, and what happens to a hold when its holder is destroyed. Holds are static,
 * so a test that builds on a clean state within a loop has to call RemoveAll first.
 */
#include "game/framework/KXTime.h"

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/framework/FrameworkFixture.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using framework_test::FrameworkTest;
using game::KXTime;

enum class Op { Pause, UnPause, DeepPause, DeepUnPause };

// One call and the state expected right after it. The holder is an index into the three holders of
// the test, so it must be 0 to 2.
struct HoldStep {
    Op op;
    int holder;
    bool paused;
    bool deepPaused;
    float timeScale;
    int notices; // total so far
};

// The name also becomes the test's suffix, so it has to be unique and made of characters
// GoogleTest accepts in test names.
struct HolderScript {
    std::string name;
    std::vector<HoldStep> steps;
};

// GoogleTest finds this overload by argument lookup and prints the script's name in place of its
// raw bytes.
void PrintTo(const HolderScript& script, std::ostream* out) {
    *out << script.name;
}

class KXTimeHolders : public FrameworkTest, public ::testing::WithParamInterface<HolderScript> {
public:
    void OnChange() { ++notices; }
    int notices = 0;
};

TEST_P(KXTimeHolders, FirstInAndLastOutChangeTheScaleAndNotify) {
    // Holders are told apart by address; the numbers stored here play no part.
    const int holders[3] = {1, 2, 3};
    // Within a test body, this has the type of a class GoogleTest generates. The cast makes the
    // object agree with the class of the member pointer.
    KXTime::OnTimeScaleChange.Add(static_cast<KXTimeHolders*>(this), &KXTimeHolders::OnChange);
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const HoldStep& step = GetParam().steps[i];
        const void* holder = &holders[step.holder];
        switch (step.op) {
        case Op::Pause:
            KXTime::Pause(holder);
            break;
        case Op::UnPause:
            KXTime::UnPause(holder);
            break;
        case Op::DeepPause:
            KXTime::DeepPause(holder);
            break;
        case Op::DeepUnPause:
            KXTime::DeepUnPause(holder);
            break;
        }
        EXPECT_EQ(KXTime::IsPaused(), step.paused) << "step " << i;
        EXPECT_EQ(KXTime::IsDeepPaused(), step.deepPaused) << "step " << i;
        EXPECT_EQ(KXTime::timeScale(), step.timeScale) << "step " << i;
        EXPECT_EQ(notices, step.notices) << "step " << i;
    }
}

// Each step reads: call, holder, paused, deep paused, scale, notices so far. Each set notifies on
// its first hold and its last release, even if the scale stays the same. In
// DeepHoldersAreASeparateSet the first deep hold gives notice 1 and the first soft hold notice 2,
// though the scale was already 0. The second deep hold gives none, the last deep release gives 3
// with the scale still 0, and the last soft release gives 4.
INSTANTIATE_TEST_SUITE_P(Scripts, KXTimeHolders,
                         ::testing::Values(HolderScript{"TwoHoldersLastOutResumes",
                                                        {{Op::Pause, 0, true, false, 0, 1},
                                                         {Op::Pause, 1, true, false, 0, 1},
                                                         {Op::UnPause, 0, true, false, 0, 1},
                                                         {Op::UnPause, 1, false, false, 1, 2}}},
                                           HolderScript{"SameHolderTwiceIsOneHold",
                                                        {{Op::Pause, 0, true, false, 0, 1},
                                                         {Op::Pause, 0, true, false, 0, 1},
                                                         {Op::UnPause, 0, false, false, 1, 2}}},
                                           HolderScript{"UnknownHolderChangesNothing",
                                                        {{Op::UnPause, 2, false, false, 1, 0},
                                                         {Op::DeepUnPause, 2, false, false, 1, 0},
                                                         {Op::Pause, 0, true, false, 0, 1},
                                                         {Op::UnPause, 2, true, false, 0, 1}}},
                                           HolderScript{"DeepHoldersAreASeparateSet",
                                                        {{Op::DeepPause, 0, true, true, 0, 1},
                                                         {Op::Pause, 0, true, true, 0, 2},
                                                         {Op::DeepPause, 1, true, true, 0, 2},
                                                         {Op::DeepUnPause, 0, true, true, 0, 2},
                                                         {Op::DeepUnPause, 1, true, false, 0, 3},
                                                         {Op::UnPause, 0, false, false, 1, 4}}},
                                           HolderScript{"SoftReleaseDoesNotEndADeepPause",
                                                        {{Op::Pause, 0, true, false, 0, 1},
                                                         {Op::DeepPause, 1, true, true, 0, 2},
                                                         {Op::UnPause, 0, true, true, 0, 3},
                                                         {Op::DeepUnPause, 1, false, false, 1, 4}}}),
                         [](const auto& info) { return info.param.name; });

class KXTimeTest : public FrameworkTest {
public:
    void RecordScales() { seen.push_back({KXTime::timeScale(), engine::Time::timeScale()}); }
    std::vector<std::pair<float, float>> seen;
};

// Each pair is the game scale and then the engine scale, read inside the handler. A soft pause
// gives {0, 1} because the engine runs on; a deep pause gives {0, 0}.
TEST_F(KXTimeTest, HandlersSeeTheNewScale) {
    int holder = 0;
    KXTime::OnTimeScaleChange.Add(static_cast<KXTimeTest*>(this), &KXTimeTest::RecordScales);
    KXTime::Pause(&holder);
    KXTime::UnPause(&holder);
    KXTime::DeepPause(&holder);
    KXTime::DeepUnPause(&holder);
    EXPECT_EQ(seen, (std::vector<std::pair<float, float>>{{0, 1}, {1, 1}, {0, 0}, {1, 1}}));
}

TEST_F(KXTimeTest, DeltaTimeStaysZeroUntilBothPausesEnd) {
    std::vector<float> deltas;
    Make().AddComponent<framework_test::UpdateProbe>([&] { deltas.push_back(KXTime::deltaTime()); });
    int soft = 0, deep = 0;
    Step(1, 0.25f);
    KXTime::Pause(&soft);
    KXTime::DeepPause(&deep);
    Step(1, 0.25f);
    KXTime::DeepUnPause(&deep);
    Step(1, 0.25f);
    // With the deep hold gone the engine runs again, but the soft hold still kept the game's delta
    // at 0 in the frame just stepped.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    KXTime::UnPause(&soft);
    Step(1, 0.25f);
    EXPECT_EQ(deltas, (std::vector<float>{0.25f, 0.0f, 0.0f, 0.25f}));
}

// A hold taken through a Ref can be released through the plain address, since both name the same
// object.
TEST_F(KXTimeTest, HoldersAreIdentitiesSoRefsAndAddressesMatch) {
    engine::GameObject& object = Make("holder");
    const engine::Ref<engine::GameObject> ref(object);
    KXTime::DeepPause(ref);
    KXTime::DeepUnPause(&object);
    EXPECT_FALSE(KXTime::IsDeepPaused());

    // A holder that died before releasing keeps its hold: no sweep.
    engine::GameObject& mortal = Make("mortal");
    KXTime::Pause(&mortal);
    engine::DestroyImmediate(mortal);
    EXPECT_TRUE(KXTime::IsPaused());
}

TEST_F(KXTimeTest, MissingHolderIsRefusedWithAWarning) {
    KXTime::Pause(nullptr);
    KXTime::DeepPause(engine::Ref<engine::GameObject>());
    // One check covers both refused calls, because a deep pause would make IsPaused true as well.
    EXPECT_FALSE(KXTime::IsPaused());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "pause holder"));
}

TEST_F(KXTimeTest, RemoveAllReleasesEveryHoldWithoutANotice) {
    int a = 0, b = 0;
    KXTime::Pause(&a);
    KXTime::DeepPause(&b);
    // Added after the two pauses, so anything recorded could come only from RemoveAll.
    KXTime::OnTimeScaleChange.Add(static_cast<KXTimeTest*>(this), &KXTimeTest::RecordScales);
    KXTime::RemoveAll();
    EXPECT_FALSE(KXTime::IsPaused());
    EXPECT_EQ(KXTime::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(seen.empty());
}

// Counts the checks a wait takes and its timer after each.
class WaitCounter : public engine::Component {
public:
    explicit WaitCounter(float seconds) : wait(seconds) {}
    // The routine starts as the component is added, so the first check of the wait happens at
    // once, before the next Step.
    void Awake() override { StartRoutine(Run()); }
    engine::Routine Run() {
        for (int round = 0; round < 2; ++round) {
            co_await wait;
            ends.push_back(engine::Time::frameCount());
            timers.push_back(wait.Timer());
        }
    }
    // One wait object serves both rounds, and tests read its timer from outside while the routine
    // is suspended on it.
    KXTime::WaitForSeconds wait;
    std::vector<int> ends;
    std::vector<float> timers;
};

TEST_F(KXTimeTest, WaitEndsAtTheCheckThatReachesItsSecondsAndCanBeReused) {
    auto& counter = Make().AddComponent<WaitCounter>(1.0f);
    Step(7, 0.4f);
    // Checked when awaited and at each routine step: 0.4, 0.8, 1.2 -> over in frame 3. Awaited again at
    // once, it counts from 0 again (frames 3, 4, 5) instead of ending at its first check.
    EXPECT_EQ(counter.ends, (std::vector<int>{3, 5}));
    // The timer already reads 0 when the routine resumes. That reset on completion is what lets
    // the same wait be awaited again.
    EXPECT_EQ(counter.timers, (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(KXTimeTest, ZeroWaitEndsAtItsFirstCheck) {
    KXTime::WaitForSeconds wait(0.0f);
    EXPECT_FALSE(wait.keepWaiting());
}

TEST_F(KXTimeTest, WaitStandsStillDuringAPauseAndResumesWhereItStood) {
    // Gives the clock a delta of 0.25 before the component exists, so the check made at the await
    // already counts 0.25.
    Step(1, 0.25f);
    auto& counter = Make().AddComponent<WaitCounter>(1.0f);
    Step(2, 0.25f); // 0.25 at the await, 0.5, 0.75
    int holder = 0;
    KXTime::Pause(&holder);
    Step(10, 0.25f);
    EXPECT_TRUE(counter.ends.empty());
    EXPECT_FLOAT_EQ(counter.wait.Timer(), 0.75f);
    KXTime::UnPause(&holder);
    // 0.75 + 0.25 is exactly 1.0, and reaching the length is enough to end the wait.
    Step(1, 0.25f);
    EXPECT_EQ(counter.ends.size(), 1u);
}

} // namespace

namespace {

// A screen that pauses the game and is destroyed without letting go.
class ForgetfulScreen : public engine::Component {};

TEST_F(FrameworkTest, AHandleHolderIsReleasedWhenItsObjectIsDestroyedButAPlainOneIsNot) {
    struct Case {
        const char* name;
        bool deep;
        bool asHandle;
        bool pausedAfter;
    };
    const std::vector<Case> cases = {
        {"soft, by handle", false, true, false},
        {"deep, by handle", true, true, false},
        {"soft, by address", false, false, true},
        {"deep, by address", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases by address leave their hold behind, so without this the next case would start
        // paused.
        KXTime::RemoveAll();
        ForgetfulScreen& screen = MakeWith<ForgetfulScreen>("screen");
        const engine::Ref<ForgetfulScreen> handle = &screen;
        if (c.asHandle) {
            c.deep ? KXTime::DeepPause(handle) : KXTime::Pause(handle);
        } else {
            c.deep ? KXTime::DeepPause(&screen) : KXTime::Pause(&screen);
        }
        ASSERT_TRUE(KXTime::IsPaused());
        Step();
        EXPECT_TRUE(KXTime::IsPaused()) << "held while the object lives";
        // Destroy takes effect with the following Step, which also gives the clock a frame in
        // which to drop a dead handle's hold.
        engine::Destroy(screen.gameObject());
        Step();
        EXPECT_EQ(KXTime::IsPaused(), c.pausedAfter);
        // The engine stays stopped only in the deep case by address. A soft hold that outlives its
        // object pauses the game but leaves the engine scale at 1.
        EXPECT_EQ(engine::Time::timeScale(), c.deep && c.pausedAfter ? 0.0f : 1.0f);
    }
    KXTime::RemoveAll();
}

// Dropping the dead handle must not release the whole set: the plain holder keeps the game paused
// until it lets go itself.
TEST_F(FrameworkTest, AnotherHolderKeepsThePauseWhenAHandleHolderDies) {
    const int other = 0;
    ForgetfulScreen& screen = MakeWith<ForgetfulScreen>("screen");
    KXTime::Pause(engine::Ref<ForgetfulScreen>(&screen));
    KXTime::Pause(&other);
    engine::Destroy(screen.gameObject());
    Step();
    EXPECT_TRUE(KXTime::IsPaused());
    KXTime::UnPause(&other);
    EXPECT_FALSE(KXTime::IsPaused());
}

} // namespace
