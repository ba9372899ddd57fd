#include "game/framework/QGameplaySleep.h"

#include "engine/core/Time.h"
#include "game/framework/FrameworkFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using framework_test::FrameworkTest;
using game::KXTime;
using game::QGameplaySleep;

class QGameplaySleepTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // A freshly made instance also clears the destroyed mark of an earlier test's scene.
        sleeper = &Make("Sleeper").AddComponent<QGameplaySleep>();
        Make("Probe").AddComponent<framework_test::UpdateProbe>(
            [this] { scales.push_back(engine::Time::timeScale()); });
    }

    QGameplaySleep* sleeper = nullptr;
    std::vector<float> scales; // the engine scale seen in each frame's Update
};

TEST_F(QGameplaySleepTest, SleepFreezesForRealSecondsAndDropsASecondRequest) {
    sleeper->Sleep(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Step(1, 0.25f);
    sleeper->Sleep(10.0f);
    sleeper->SleepFrames(10);
    Step(3, 0.25f);
    EXPECT_EQ(scales, (std::vector<float>{0, 0, 1, 1}));
}

TEST_F(QGameplaySleepTest, ASleepOfNoRealLengthIsIgnoredAndTheGameRunsOn) {
    for (const float seconds :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        scales.clear();
        sleeper->Sleep(seconds);
        Step(2, 0.25f);
        EXPECT_EQ(scales, (std::vector<float>{1, 1})) << seconds;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ignored"));
}

TEST_F(QGameplaySleepTest, SleepFramesStandsStillForExactlyThatManyFrames) {
    for (const unsigned int frames : {0u, 1u, 3u}) {
        scales.clear();
        sleeper->SleepFrames(frames);
        Step(static_cast<int>(frames) + 2);
        std::vector<float> expected(frames, 0.0f);
        expected.resize(frames + 2, 1.0f);
        EXPECT_EQ(scales, expected) << frames;
    }
}

TEST_F(QGameplaySleepTest, EndOfAFreezeKeepsADeepPauseStopped) {
    int holder = 0;
    sleeper->SleepFrames(1);
    KXTime::DeepPause(&holder);
    Step(3);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    KXTime::DeepUnPause(&holder);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(QGameplaySleepTest, AFreezeCutOffWithItsObjectRestoresTheClock) {
    sleeper->Sleep(5.0f);
    sleeper->gameObject().SetActive(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    sleeper->gameObject().SetActive(true);
    sleeper->Sleep(5.0f);
    engine::DestroyImmediate(sleeper->gameObject());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(QGameplaySleepTest, InstanceIsTheLiveOneAndDuplicatesRemoveThemselves) {
    EXPECT_EQ(QGameplaySleep::Instance(), sleeper);
    engine::GameObject& other = Make("Other");
    other.AddComponent<QGameplaySleep>();
    app.RunPendingDestroys();
    EXPECT_EQ(other.GetComponent<QGameplaySleep>(), nullptr);
    EXPECT_EQ(QGameplaySleep::Instance(), sleeper);
}

TEST_F(QGameplaySleepTest, DestroyedServiceIsNotMadeAgainOnDemand) {
    engine::DestroyImmediate(sleeper->gameObject());
    EXPECT_EQ(QGameplaySleep::Instance(), nullptr);
    EXPECT_EQ(engine::GameObject::FindWithTag("GameManager"), nullptr);
}

// The first use in a process makes the service; a fresh process gives the untouched static state.
TEST(QGameplaySleepDeathTest, FirstUseMakesItOnTheGameManagerHost) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool ok = false;
            {
                engine::ScopedLogCapture quiet;
                engine::App app;
                QGameplaySleep* made = QGameplaySleep::Instance();
                ok = made != nullptr && made->gameObject().CompareTag("GameManager") &&
                     QGameplaySleep::Instance() == made;
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
