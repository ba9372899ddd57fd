/*
 * Tests the connection check, a routine that answers through a callback, against a fake network
 * whose pings finish when a test says so. SetUp gives the fake to PlatformServices and keeps a
 * plain pointer to steer it. Check starts the routine and returns its ping; the tests then run
 * frames of fixed length and watch when the answer comes and that it comes once.
 */
#include "game/services/QInternetConnection.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/PlatformServices.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Empty, because it only has to be a component on which routines can be started.
class Runner : public engine::Component {};

class QInternetConnectionTest : public testing::Test {
protected:
    void SetUp() override {
        auto probe = std::make_unique<engine::FakeNetworkProbe>();
        // Taken before the move gives the fake away; not to be used after TearDown's Reset.
        network = probe.get();
        engine::PlatformServices::SetNetwork(std::move(probe));
        runner = &engine::GameObject::Create("Runner").AddComponent<Runner>();
    }
    void TearDown() override { engine::PlatformServices::Reset(); }

    // Starts a check whose answers go into `answers`.
    std::shared_ptr<engine::Ping> Check(std::vector<bool>& answers) {
        runner->StartRoutine(
            game::QInternetConnection::IsInternetAvailable([&answers](bool up) { answers.push_back(up); }));
        // StartRoutine runs the first step at once, so the ping has already been sent here. The
        // vector is held by reference and must outlive the routine.
        return network->LastPing();
    }

    engine::App app;
    engine::FakeNetworkProbe* network = nullptr;
    Runner* runner = nullptr;
    std::vector<bool> answers;
};

TEST_F(QInternetConnectionTest, NoNetworkAnswersFalseInTheFirstStep) {
    network->SetReachability(engine::NetworkReachability::NotReachable);
    Check(answers);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(network->PingedAddresses().empty());
}

TEST_F(QInternetConnectionTest, AFinishedPingAnswersByItsMeasuredTimeThatFrame) {
    struct Case {
        engine::NetworkReachability reachability;
        int milliseconds;
        bool answer;
    };
    using R = engine::NetworkReachability;
    // A measured time of 0 still counts as an answer, while -1 counts as a failure.
    for (const Case& c : {Case{R::ReachableViaLocalAreaNetwork, 50, true},
                          Case{R::ReachableViaCarrierDataNetwork, 0, true},
                          Case{R::ReachableViaLocalAreaNetwork, 1500, true}, // answered is answered
                          Case{R::ReachableViaLocalAreaNetwork, -1, false}}) {
        std::vector<bool> heard;
        network->SetReachability(c.reachability);
        const auto ping = Check(heard);
        app.RunFrames(3, kFrame);
        EXPECT_TRUE(heard.empty());
        ping->Finish(c.milliseconds);
        app.Frame(kFrame);
        EXPECT_EQ(heard, std::vector<bool>{c.answer}) << c.milliseconds;
        // Further frames would reveal a second answer from the same check.
        app.RunFrames(3, kFrame);
        EXPECT_EQ(heard.size(), 1u);
    }
    EXPECT_EQ(network->PingedAddresses().front(), game::QInternetConnection::pingAddress);
}

TEST_F(QInternetConnectionTest, TheTimeOutCountsEngineTimeAndStandsStillInADeepPause) {
    // The 30 + 25 = 55 running frames last about 0.92 s and bring no answer; ten more make about
    // 1.08 s and bring false. The 200 frames at time scale 0, over 3 s long, must not count.
    const auto ping = Check(answers);
    app.RunFrames(30, kFrame);
    engine::Time::SetTimeScale(0.0f);
    app.RunFrames(200, kFrame);
    EXPECT_TRUE(answers.empty());
    engine::Time::SetTimeScale(1.0f);
    app.RunFrames(25, kFrame);
    EXPECT_TRUE(answers.empty());
    app.RunFrames(10, kFrame);
    EXPECT_EQ(answers, std::vector<bool>{false});
    ping->Finish(10); // too late: the answer stands
    app.RunFrames(2, kFrame);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(QInternetConnectionTest, OverlappingChecksEachAnswerOnceByTheirOwnPing) {
    std::vector<bool> first;
    std::vector<bool> second;
    const auto firstPing = Check(first);
    app.RunFrames(30, kFrame);
    const auto secondPing = Check(second);
    ASSERT_NE(firstPing, secondPing);
    secondPing->Finish(20);
    app.Frame(kFrame);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<bool>{true});
    // The first check has now run 30 + 1 + 40 = 71 frames and timed out. The second ping's success
    // neither answered for it nor was overwritten by its failure.
    app.RunFrames(40, kFrame);
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{true});
}

} // namespace
