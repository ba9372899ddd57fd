#include "game/framework/QDebugManager.h"

#include "game/progression/PlayerManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::DebugSwitches;
using game::QDebugManager;

TEST(QDebugManagerTest, WithoutAManagerEverySwitchReadsItsDefault) {
    ASSERT_EQ(QDebugManager::Instance(), nullptr);
    const DebugSwitches& current = QDebugManager::Current();
    EXPECT_EQ(current.WorldGenSeed, 0);
    EXPECT_FALSE(current.LogWorldGenDetails);
    EXPECT_FLOAT_EQ(current.ForceTimeScale, 1.0f);
}

TEST(QDebugManagerTest, TheLiveManagerSetsTheSwitchesUntilItIsGone) {
    DebugSwitches switches;
    switches.WorldGenSeed = 42;
    switches.BottomRowItems = true;
    {
        const QDebugManager manager(switches);
        EXPECT_EQ(QDebugManager::Instance(), &manager);
        EXPECT_EQ(QDebugManager::Current().WorldGenSeed, 42);
        EXPECT_TRUE(QDebugManager::Current().BottomRowItems);
    }
    EXPECT_EQ(QDebugManager::Instance(), nullptr);
    EXPECT_EQ(QDebugManager::Current().WorldGenSeed, 0);
}

// A launcher holds the seed; the scene's own manager, made without switches, keeps it, and when the scene's
// goes the launcher's is live again, whichever of the two goes first.
TEST(QDebugManagerTest, ASceneManagerKeepsTheLaunchersSwitchesAndHandsBackItsPlace) {
    DebugSwitches switches;
    switches.WorldGenSeed = 7;
    for (const bool sceneGoesFirst : {true, false}) {
        SCOPED_TRACE(sceneGoesFirst ? "scene goes first" : "launcher goes first");
        auto launcher = std::make_unique<QDebugManager>(switches);
        auto scene = std::make_unique<QDebugManager>();
        EXPECT_EQ(QDebugManager::Instance(), scene.get());
        EXPECT_EQ(QDebugManager::Current().WorldGenSeed, 7);
        if (sceneGoesFirst) {
            scene.reset();
            EXPECT_EQ(QDebugManager::Instance(), launcher.get());
            launcher.reset();
        } else {
            launcher.reset();
            EXPECT_EQ(QDebugManager::Instance(), scene.get());
            scene.reset();
        }
        EXPECT_EQ(QDebugManager::Instance(), nullptr);
    }
}

TEST(QDebugManagerTest, SkipTutorialFinishesTheTutorialForGood) {
    const auto previous = game::PlayerManager::SharedInstance();
    game::PlayerManager::SetInstance(std::make_shared<game::PlayerManager>());
    ASSERT_FALSE(game::PlayerManager::Instance().HasFinishedTutorial);
    {
        const QDebugManager plain{};
        EXPECT_FALSE(game::PlayerManager::Instance().HasFinishedTutorial);
    }
    DebugSwitches switches;
    switches.SkipTutorial = true;
    { const QDebugManager skipping(switches); }
    const QDebugManager afterwards{};
    EXPECT_TRUE(game::PlayerManager::Instance().HasFinishedTutorial);
    game::PlayerManager::SetInstance(previous);
}

} // namespace
