#pragma once

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/creatures/QCritter.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/framework/KXTime.h"
#include "game/framework/QRoutine.h"
#include "game/player/QPlayer.h"
#include "game/progression/Mission.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ProfileFixture.h"
#include "game/progression/SaveLoadManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace missions_test {

// A mission whose completion is set by the test; it listens to nothing.
class FlagMission final : public game::Mission {
public:
    explicit FlagMission(bool complete, std::int32_t tier = 1)
        : Mission("Missions/Flag", tier, std::nullopt), complete_(complete) {}
    bool IsComplete() const override { return complete_; }
    float PercentComplete() const override { return DonePercent(complete_); }
    std::string FormattedCompletion() const override { return {}; }
    void SubscribeToEvents() override { subscriptions += BeginSubscription() ? 1 : 0; }
    void UnsubscribeFromEvents() override { unsubscriptions += EndSubscription() ? 1 : 0; }

    int subscriptions = 0;
    int unsubscriptions = 0;

private:
    bool complete_;
};

// A new profile after the first-run tutorial, a fresh app, store and game clock, quiet readable logs, and
// every event the missions hear emptied afterwards.
class MissionTest : public progression_test::ProfileTest {
protected:
    // Exact in binary, so sums of frames land on whole seconds.
    static constexpr float kFrame = 0.25f;

    void SetUp() override {
        ProfileTest::SetUp();
        game::KXTime::RemoveAll();
        game::SaveLoadManager::ResetForTesting();
        Profile().HasFinishedTutorial = true;
    }

    void TearDown() override {
        game::PlayerManager::ResetEvents();
        game::QGroundEnemy::OnGroundEnemyDeath.Clear();
        game::QCritter::OnCritterFollowerRelease.Clear();
        game::KXTime::RemoveAll();
        game::SaveLoadManager::ResetForTesting();
        ProfileTest::TearDown();
    }

    void RunSeconds(float seconds) { app.RunFrames(static_cast<int>(seconds / kFrame), kFrame); }

    game::QPlayer& MakePlayer(int column) {
        auto& player = engine::GameObject::Create("Player").AddComponent<game::QPlayer>();
        player.CurrentBlock.SetX(column);
        return player;
    }

    game::QRoutine& MakeRunner() {
        return engine::GameObject::Create("Routines").AddComponent<game::QRoutine>();
    }

    static std::uint32_t Stars() { return Profile().StarCount; }
    bool LoggedCompletion(const std::string& name) const {
        return log.Contains(engine::LogLevel::Info, "Mission Complete:" + name);
    }

    engine::ScopedLogCapture log;
    engine::ScopedMemoryStore store;
    engine::App app;
};

} // namespace missions_test
