#include "game/framework/QRoutine.h"

#include "engine/core/Time.h"
#include "game/framework/CallbackHelper.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/FrameworkFixture.h"
#include "game/framework/Invert.h"
#include "game/framework/NonHierarchyParent.h"
#include "game/framework/SingletonScriptGenerator.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using framework_test::FrameworkTest;
using game::KXTime;
using game::QRoutine;

class QRoutineTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        runner = &Make("Runner").AddComponent<QRoutine>();
    }

    // Frames until the action ran, stepping at most limit frames.
    int FramesUntil(const bool& done, int limit, float frameTime) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step(1, frameTime);
            if (done) {
                return frame;
            }
        }
        return -1;
    }

    QRoutine* runner = nullptr;
    int holder = 0;
};

TEST_F(QRoutineTest, NegativeDelayRunsNextFrameEvenWhilePaused) {
    for (const bool deep : {false, true}) {
        deep ? KXTime::DeepPause(&holder) : KXTime::Pause(&holder);
        bool done = false;
        QRoutine::WaitAndPerform([&] { done = true; }, -1);
        EXPECT_FALSE(done);
        EXPECT_EQ(FramesUntil(done, 3, 0.1f), 1);
        KXTime::RemoveAll();
    }
}

TEST_F(QRoutineTest, GameTimeDelayWaitsOutThePauseThenItsFullDelay) {
    KXTime::Pause(&holder);
    bool done = false;
    QRoutine::WaitAndPerform([&] { done = true; }, 1.0f);
    EXPECT_EQ(FramesUntil(done, 20, 0.25f), -1);
    KXTime::UnPause(&holder);
    EXPECT_EQ(FramesUntil(done, 10, 0.25f), 4);
}

TEST_F(QRoutineTest, RealtimeDelayRunsOnThroughADeepPause) {
    KXTime::DeepPause(&holder);
    bool done = false;
    QRoutine::WaitAndPerformRealtime([&] { done = true; }, 1.5f);
    EXPECT_EQ(FramesUntil(done, 10, 0.25f), 6);
}

TEST_F(QRoutineTest, StoppingTheRunnersRoutinesDropsPendingActions) {
    bool gameTime = false, realTime = false;
    QRoutine::WaitAndPerform([&] { gameTime = true; }, 0.3f);
    QRoutine::WaitAndPerformRealtime([&] { realTime = true; }, 0.3f);
    Step(1, 0.1f);
    QRoutine::Instance->StopAllRoutines();
    Step(10, 0.1f);
    EXPECT_FALSE(gameTime);
    EXPECT_FALSE(realTime);
}

TEST_F(QRoutineTest, FirstRunnerOnlyAndClearedWhenDestroyed) {
    auto& second = Make("Second").AddComponent<QRoutine>();
    EXPECT_EQ(QRoutine::Instance.Get(), runner);
    engine::DestroyImmediate(second);
    EXPECT_EQ(QRoutine::Instance.Get(), runner);
    engine::DestroyImmediate(runner->gameObject());
    EXPECT_FALSE(QRoutine::Instance);
}

TEST_F(QRoutineTest, NoRunnerLogsAnErrorAndReturnsAnEmptyHandle) {
    engine::DestroyImmediate(runner->gameObject());
    bool done = false;
    const engine::RoutineHandle gameTime = QRoutine::WaitAndPerform([&] { done = true; }, -1);
    const engine::RoutineHandle realTime = QRoutine::WaitAndPerformRealtime([&] { done = true; }, 0);
    EXPECT_FALSE(gameTime.IsSet());
    EXPECT_FALSE(realTime.IsSet());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "WaitAndPerform needs a QRoutine runner"));
    Step(2);
    EXPECT_FALSE(done);
}

TEST_F(QRoutineTest, SafeStopRoutineStopsOnceAndClearsTheHandle) {
    bool done = false;
    engine::RoutineHandle handle = QRoutine::WaitAndPerform([&] { done = true; }, 0.2f);
    ASSERT_TRUE(handle.IsRunning());
    game::EngineUtilities::SafeStopRoutine(runner, handle);
    EXPECT_FALSE(handle.IsSet());
    game::EngineUtilities::SafeStopRoutine(runner, handle);
    Step(30);
    EXPECT_FALSE(done);
}

TEST_F(QRoutineTest, SafeStopRoutineWithADestroyedOwnerOnlyClearsTheHandle) {
    engine::RoutineHandle handle = QRoutine::WaitAndPerform([] {}, 5.0f);
    const engine::Ref<engine::Component> owner(runner);
    engine::DestroyImmediate(runner->gameObject());
    game::EngineUtilities::SafeStopRoutine(owner, handle);
    EXPECT_FALSE(handle.IsSet());
}

class Marker : public engine::Component {};
class OtherMarker : public engine::Component {};

TEST_F(FrameworkTest, SingletonsShareOneHostTaggedGameManager) {
    auto& marker = game::SingletonScriptGenerator::Create<Marker>();
    engine::GameObject* host = engine::GameObject::FindWithTag("GameManager");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->name(), "GameManager");
    EXPECT_EQ(&marker.gameObject(), host);

    auto& other = game::SingletonScriptGenerator::Create<OtherMarker>();
    EXPECT_EQ(&other.gameObject(), host);
    EXPECT_EQ(&game::SingletonScriptGenerator::Create<Marker>(), &marker);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Can't have two instances of Marker"));
    EXPECT_EQ(host->GetComponents<Marker>().size(), 1u);
}

TEST_F(FrameworkTest, SingletonsUseAnExistingHostFromTheScene) {
    engine::GameObject& manager = Make("Managers");
    manager.SetTag("GameManager");
    EXPECT_EQ(&game::SingletonScriptGenerator::Create<Marker>().gameObject(), &manager);
}

TEST_F(FrameworkTest, TagFilteredLookupsKeepOnlyTaggedObjects) {
    engine::GameObject& root = Make("root");
    engine::GameObject& child = engine::GameObject::Create("child", &root.transform());
    engine::GameObject& grandchild = engine::GameObject::Create("grandchild", &child.transform());
    auto& onRoot = root.AddComponent<Marker>();
    auto& onChild = child.AddComponent<Marker>();
    auto& onGrandchild = grandchild.AddComponent<Marker>();
    child.SetTag("Enemy");
    grandchild.SetTag("Enemy");

    using game::EngineUtilities;
    EXPECT_EQ(EngineUtilities::GetComponentWithTag<Marker>(onRoot, "Enemy"), nullptr);
    EXPECT_EQ(EngineUtilities::GetComponentWithTag<Marker>(onChild, "Enemy"), &onChild);
    EXPECT_EQ(EngineUtilities::GetComponentInChildrenWithTag<Marker>(onRoot, "Enemy"), &onChild);
    EXPECT_EQ(EngineUtilities::GetComponentsInChildrenWithTag<Marker>(onRoot, "Enemy"),
              (std::vector<Marker*>{&onChild, &onGrandchild}));
    EXPECT_EQ(EngineUtilities::GetComponentInParentWithTag<Marker>(onGrandchild, "Enemy"), &onGrandchild);
    EXPECT_EQ(EngineUtilities::GetComponentsInParentWithTag<Marker>(onGrandchild, "Untagged"),
              (std::vector<Marker*>{&onRoot}));
    EXPECT_TRUE(EngineUtilities::GetComponentsWithTag<OtherMarker>(onChild, "Enemy").empty());
}

struct Recorder {
    std::vector<std::string>* calls;
    void Note() { calls->push_back("method"); }
};

TEST(CallbackHelperTest, RunsCallbacksInTheOrderAdded) {
    std::vector<std::string> calls;
    Recorder recorder{&calls};
    game::CallbackHelper helper;
    helper.Invoke();
    helper.Add([&] { calls.push_back("first"); });
    helper.Add(&recorder, &Recorder::Note);
    helper.Add([&] { calls.push_back("last"); });
    helper.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "method", "last"}));
    EXPECT_TRUE(helper.Remove(&recorder, &Recorder::Note));
    calls.clear();
    helper.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
}

TEST_F(FrameworkTest, NonHierarchyParentFollowsWithoutBecomingAChild) {
    engine::GameObject& leader = Make("leader");
    auto& follower = Make("follower").AddComponent<game::NonHierarchyParent>();
    follower.Parent = &leader.transform();
    leader.transform().SetPosition({10, 20, 0});
    Step();
    EXPECT_EQ(follower.transform().position(), (engine::Vector3{10, 20, 0}));
    EXPECT_EQ(follower.transform().parent(), nullptr);
    follower.Parent.Reset();
    leader.transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(follower.transform().position(), (engine::Vector3{10, 20, 0}));
}

TEST_F(FrameworkTest, InvertHidesItsObjectOnTrue) {
    auto& invert = Make().AddComponent<game::Invert>();
    invert.SetInactive(true);
    EXPECT_FALSE(invert.gameObject().activeSelf());
    invert.SetInactive(false);
    EXPECT_TRUE(invert.gameObject().activeSelf());
}

} // namespace
