#include "game/services/QInternetConnection.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/PlatformServices.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Runner : public engine::Component {};

class QInternetConnectionTest : public testing::Test {
protected:
    void SetUp() override {
        auto probe = std::make_unique<engine::FakeNetworkProbe>();
        network = probe.get();
        engine::PlatformServices::SetNetwork(std::move(probe));
        runner = &engine::GameObject::Create("Runner").AddComponent<Runner>();
    }
    void TearDown() override { engine::PlatformServices::Reset(); }

    void Check() {
        runner->StartRoutine(
            game::QInternetConnection::IsInternetAvailable([this](bool up) { answer = up; }));
    }

    engine::App app;
    engine::FakeNetworkProbe* network = nullptr;
    Runner* runner = nullptr;
    std::optional<bool> answer;
};

TEST_F(QInternetConnectionTest, NoNetworkAnswersFalseAtOnce) {
    network->SetReachability(engine::NetworkReachability::NotReachable);
    Check();
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(network->PingedAddresses().empty());
}

TEST_F(QInternetConnectionTest, AQuickPingAnswersTrue) {
    Check();
    app.RunFrames(5, kFrame);
    EXPECT_FALSE(answer.has_value());
    network->LastPing()->Finish(120);
    app.Frame(kFrame);
    EXPECT_EQ(answer, true);
}

TEST_F(QInternetConnectionTest, ASlowOrFailedPingAnswersFalse) {
    Check();
    network->LastPing()->Finish(1500);
    app.Frame(kFrame);
    EXPECT_EQ(answer, false);
}

TEST_F(QInternetConnectionTest, NoAnswerWithinASecondIsFalse) {
    Check();
    app.RunFrames(50, kFrame);
    EXPECT_FALSE(answer.has_value());
    app.RunFrames(20, kFrame);
    EXPECT_EQ(answer, false);
    network->LastPing()->Finish(10); // too late: the answer stands
    app.Frame(kFrame);
    EXPECT_EQ(answer, false);
}

} // namespace
