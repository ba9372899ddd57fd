#include "game/framework/QDebugManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ProfileFixture.h"
#include "game/runtime/EnvironmentManager.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using game::Environment;
using game::EnvironmentManager;
using game::SeededRandom;

class EnvironmentPickTest : public progression_test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        EnvironmentManager::ResetRotation();
        game::PlayerManager::Instance().HasFinishedTutorial = true;
    }
    void TearDown() override {
        EnvironmentManager::ResetRotation();
        ProfileTest::TearDown();
    }

    static int Weight(Environment env) {
        for (const auto& [key, weight] : EnvironmentManager::envWeight) {
            if (key == env) {
                return weight;
            }
        }
        return -1;
    }
    static void SetWeights(int desert, int forest, int underground) {
        EnvironmentManager::envWeight = {
            {Environment::Desert, desert}, {Environment::Forest, forest}, {Environment::Underground, underground}};
    }
};

// Each pick takes exactly its three draws: a scripted source of three would fail on a fourth.
TEST_F(EnvironmentPickTest, TheLeastPickedOfTheRandomOrderComesNextAndNeverThePreviousOne) {
    struct Case {
        const char* name;
        int desert, forest, underground;
        std::optional<Environment> previous;
        std::vector<double> draws;
        Environment expected;
    };
    const Case cases[] = {
        {"previous forest", 2, 1, 1, Environment::Forest, {0.1, 0.2, 0.3}, Environment::Underground},
        {"equal weights: first of the order", 1, 1, 1, std::nullopt, {0.9, 0.1, 0.5}, Environment::Forest},
        {"equal draws keep map order", 1, 1, 1, std::nullopt, {0.5, 0.5, 0.5}, Environment::Desert},
        {"ties go to the earlier draw", 3, 2, 2, Environment::Desert, {0.1, 0.7, 0.2}, Environment::Underground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWeights(c.desert, c.forest, c.underground);
        EnvironmentManager::previousEnv = c.previous;
        const int before = Weight(c.expected);
        game::ScopedSharedRandom scripted(SeededRandom::Scripted(c.draws));
        EnvironmentManager::PickNextEnvironment();
        EXPECT_EQ(EnvironmentManager::Environment, c.expected);
        EXPECT_EQ(Weight(c.expected), before + 1);
        EXPECT_EQ(EnvironmentManager::previousEnv, c.expected);
        EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 3u);
    }
}

TEST_F(EnvironmentPickTest, TutorialAndForcedPicksDrawNothingAndKeepTheWeightsButSetThePrevious) {
    game::ScopedSharedRandom noDraws(SeededRandom::Scripted({}));
    game::PlayerManager::Instance().HasFinishedTutorial = false;
    EnvironmentManager::PickNextEnvironment();
    EXPECT_EQ(EnvironmentManager::Environment, Environment::Desert);
    EXPECT_EQ(EnvironmentManager::previousEnv, Environment::Desert);

    game::QDebugManager::ForceNextEnvironment = true;
    game::QDebugManager::EnvToForce = Environment::Underground;
    EnvironmentManager::PickNextEnvironment();
    EXPECT_EQ(EnvironmentManager::Environment, Environment::Underground);
    EXPECT_EQ(EnvironmentManager::previousEnv, Environment::Underground);
    EXPECT_FALSE(game::QDebugManager::ForceNextEnvironment);
    for (const Environment env : {Environment::Desert, Environment::Forest, Environment::Underground}) {
        EXPECT_EQ(Weight(env), 1);
    }
    game::QDebugManager::EnvToForce = Environment::Forest;
}

TEST_F(EnvironmentPickTest, SecretRoomsStoreTheOutdoorEnvironmentOnceAndAPickForgetsIt) {
    EnvironmentManager::Environment = Environment::Forest;
    EnvironmentManager::SetToSecretEnvironment();
    EnvironmentManager::SetToSecretEnvironment();
    EXPECT_EQ(EnvironmentManager::Environment, Environment::Secret);
    EnvironmentManager::ResetFromSecretEnvironmnet();
    EXPECT_EQ(EnvironmentManager::Environment, Environment::Forest);
    EnvironmentManager::ResetFromSecretEnvironmnet();
    EXPECT_EQ(EnvironmentManager::Environment, Environment::Forest);

    EnvironmentManager::SetToSecretEnvironment();
    game::ScopedSharedRandom scripted(SeededRandom::Scripted({0.1, 0.2, 0.3}));
    EnvironmentManager::PickNextEnvironment();
    EXPECT_FALSE(EnvironmentManager::storageEnvForSecret.has_value());
}

} // namespace
