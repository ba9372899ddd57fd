/*
 * Checks services that a run relies on: the best-score banner, the seeding of the world generator,
 * the portal's arrival and the lifetime of the current world. The tests call them directly and
 * create the few objects they need by hand, without loading a scene. Results sit in static fields,
 * so the order of steps within a test matters, and the tests that add a callback or reseed a
 * launch undo it at their end.
 */
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/ProfileFixture.h"
#include "game/runtime/QHighScoreMarker.h"
#include "game/runtime/QPortalManager.h"
#include "game/runtime/QWorldManager.h"
#include "game/world/World.h"

#include <cstdint>
#include <optional>

namespace {

using game::PlayerManager;
using game::QHighScoreMarker;
using progression_test::ProfileTest;

constexpr float kFrame = 1.0f / 60.0f;

TEST_F(ProfileTest, TheNewBestSlamShowsOncePerRunAfterAMove) {
    engine::App app;
    QHighScoreMarker::SetVisualStateBasedOnHeight(true); // no banner: nothing
    auto& marker = engine::GameObject::Create("Marker").AddComponent<QHighScoreMarker>();
    marker.bannerParent = engine::GameObject::Create("Banner").transform();
    Profile().HasFinishedTutorial = true;
    Profile().BestScore = 10;
    PlayerManager::ResetRunData();
    // The rows climbed are the height minus 1. A height of 11 gives 10, which only equals the
    // best, so nothing triggers; 13 further down gives 12 and does.
    PlayerManager::SetHeight(11); // 10 rows: equal to the best
    EXPECT_FALSE(QHighScoreMarker::TriggeredHighscoreThisRun);
    QHighScoreMarker::SetVisualStateBasedOnHeight(false);
    // Writing the field directly goes round SetHeight; at the same height of 11 the refresh must
    // still trigger nothing.
    PlayerManager::currentMapHeight = 11;
    QHighScoreMarker::SetVisualStateBasedOnHeight(false);
    EXPECT_FALSE(QHighScoreMarker::TriggeredHighscoreThisRun);
    PlayerManager::SetHeight(13);
    EXPECT_TRUE(QHighScoreMarker::TriggeredHighscoreThisRun);

    // A new run could show the banner again, and a height of 30 gives 29 rows, far above the best.
    // It is the call to TurnOffVisuals that keeps the flag false here.
    PlayerManager::ResetRunData();
    marker.TurnOffVisuals();
    PlayerManager::SetHeight(30);
    EXPECT_FALSE(QHighScoreMarker::TriggeredHighscoreThisRun);
}

TEST_F(ProfileTest, AWorldSeedComesFromTheSwitchOrTheEngineAndIsLogged) {
    engine::ScopedLogCapture capture;
    game::DebugSwitches switches;
    switches.WorldGenSeed = 1234;
    switches.LogWorldGenSeed = true;
    PlayerManager::World = 3;
    {
        // The debug manager lives only in this block. The fixed seed therefore applies here, and
        // the later call of SeedSharedRandom draws its seed from the engine.
        const game::QDebugManager debug(switches);
        EXPECT_EQ(game::QWorldManager::SeedSharedRandom(), 1234);
    }
    EXPECT_EQ(game::QWorldManager::DebugSeed, 1234);
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Info, "World generation seed: 1234 PlayerManager.World 3"));
    // A fresh generator seeded with 1234 has to give the same first number. That holds only if
    // SeedSharedRandom used this seed and left the generator with nothing drawn from it.
    const double first = game::Zub2RandomUtilities::SharedRandom().NextDouble();
    game::Zub2RandomUtilities::SharedRandom() = game::SeededRandom(1234);
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().NextDouble(), first);

    const int drawn = game::QWorldManager::SeedSharedRandom();
    EXPECT_GE(drawn, 0);
    EXPECT_EQ(game::QWorldManager::DebugSeed, drawn);
}

// A launch as the programs start one: an app, then the launch seed, then the first world's seed.
int FirstWorldSeedOfALaunch(std::optional<std::uint32_t> given) {
    // The app is local, so each call ends its launch on return and the next call begins another.
    engine::App app;
    engine::Random::SeedLaunch(given);
    return game::QWorldManager::SeedSharedRandom();
}

TEST_F(ProfileTest, EachLaunchDrawsItsOwnFirstWorldUnlessASeedIsGiven) {
    engine::ScopedLogCapture capture;
    const int first = FirstWorldSeedOfALaunch(std::nullopt);
    const int second = FirstWorldSeedOfALaunch(std::nullopt);
    EXPECT_NE(first, second);
    EXPECT_EQ(FirstWorldSeedOfALaunch(99u), FirstWorldSeedOfALaunch(99u));
    // The engine's random state outlasts this test, so the default seed is put back for the tests
    // that follow.
    engine::Random::SeedLaunch(engine::SeededRandomSource::DefaultSeed);
}

TEST_F(ProfileTest, ThePortalArrivalAnnouncesThePortalExceptAfterTheTutorial) {
    engine::App app;
    int portals = 0;
    PlayerManager::OnPortalTaken.AddCallback(this, [&] { ++portals; });
    // The count is checked once after both passes: the tutorial pass should add 0 and the ordinary
    // one 1.
    for (const bool fromTutorial : {true, false}) {
        auto& portal = engine::GameObject::Create("Portal").AddComponent<game::QPortalManager>();
        game::QPortalManager::Instance = &portal;
        game::QGameManager::ComingFromTutorial = fromTutorial;
        portal.StartTransition();
        EXPECT_TRUE(game::QPortalManager::InTransition);
        portal.EndTransition();
        // 90 frames of 1/60 s make 1.5 s, in which the arrival must finish and the manager must be
        // destroyed.
        app.RunFrames(90, kFrame); // the arrival with no effects in the scene
        EXPECT_FALSE(game::QPortalManager::InTransition);
        EXPECT_FALSE(game::QGameManager::ComingFromTutorial);
        EXPECT_TRUE(game::QGameManager::RunTimerActive);
        EXPECT_FALSE(game::QPortalManager::Instance); // it removed itself
    }
    EXPECT_EQ(portals, 1);
    PlayerManager::OnPortalTaken.RemoveAll(this);
}

TEST_F(ProfileTest, TheWorldGoesWithTheViewThatMadeIt) {
    engine::App app;
    auto& view = engine::GameObject::Create("WorldView").AddComponent<game::QWorldManager>();
    const game::World world(&view, game::Map(game::BlockGrid(8, 8), 1, 1), {});
    ASSERT_EQ(game::World::Instance(), &world);
    // The destruction is carried out in the frame, so one is run before looking. `world` is still
    // in scope at that point; what the view's end clears is the static instance that pointed to
    // it.
    engine::Destroy(view.gameObject());
    app.Frame(kFrame);
    EXPECT_FALSE(game::QWorldManager::Instance);
    EXPECT_EQ(game::World::Instance(), nullptr);
}

} // namespace
