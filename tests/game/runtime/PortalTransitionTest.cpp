/*
 * Plays the passage between worlds in the loaded gameplay scene and checks its timing, what
 * survives the reload and how it ends. StartNextWorld begins the departure, which flickers, raises
 * a copy of the player, whites out and asks for the reload. The tests step until they see the
 * `loading` flag, then on until `InTransition` falls at the end of the arrival. The first portal
 * manager stays in charge across the scene change and then gives way to the new scene's own. Much
 * of this state is static, so it is reset around each test of the fixture.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/content/Content.h"
#include "game/feedback/QAudioManager.h"
#include "game/feedback/QEffectsPool.h"
#include "game/framework/FrameworkFixture.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/framework/QGameManager.h"
#include "game/player/PlayerFixture.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ProfileFixture.h"
#include "game/runtime/QPortalManager.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using game::PlayerManager;
using game::QEmptySceneGarbageCollector;
using game::QGameManager;
using game::QPortalManager;

TEST(PortalFlickerTest, TheFlickerRunsWholeCyclesCoveringTheFlashClip) {
    struct Case {
        float clip;
        int cycles;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 1}, {0.05f, 1}, {0.08f, 1}, {0.16f, 2}, {0.24f, 3}, {0.25f, 4}, {0.5f, 7}}) {
        SCOPED_TRACE(c.clip);
        EXPECT_EQ(QPortalManager::FlickerCycles(c.clip), c.cycles);
    }
}

// The real gameplay scene, played from a fresh run past the tutorial to its portal and into the next world.
class PortalTransitionTest : public framework_test::FrameworkTest {
protected:
    // StartRun comes last because it loads the scene and plays its first 120 frames: by then the
    // statics of earlier tests must be cleared, the content registered and the tutorial flags set.
    void SetUp() override {
        FrameworkTest::SetUp();
        progression_test::ResetProfileState();
        playertest::ResetPlayerStatics();
        QPortalManager::Instance = nullptr;
        QEmptySceneGarbageCollector::loading = false;
        QEmptySceneGarbageCollector::nextScene.clear();
        game::content::RegisterContent();
        PlayerManager::Instance().HasFinishedTutorial = true;
        PlayerManager::Instance().HasSeenMissionTutorial = true;
        PlayerManager::Instance().HasSeenCritterTutorial = true;
        PlayerManager::Instance().HasSeenGrumpyBottomTutorial = true;
        PlayerManager::Instance().HasSeenSlideUnderSlimeTutorial = true;
        PlayerManager::ResetRunData();
        StartRun();
    }
    // A fresh run in a fresh gameplay scene, the player free to move.
    void StartRun() {
        // An audio service of this app's own, kept across loads as the lazily made one is.
        engine::GameObject& audio = Make("Audio Service");
        audio.AddComponent<game::QAudioManager>();
        engine::SceneManager::DontDestroyOnLoad(audio);
        ASSERT_TRUE(app.LoadSceneNow("Gameplay"));
        Step(120); // the fade in and the round start
        ASSERT_TRUE(QGameManager::Instance);
        // This is the manager the departure will run on. Being a Ref, it turns false once that
        // manager is destroyed, which the tests use to see it go.
        first = QGameManager::Instance->portalManager;
        ASSERT_EQ(QPortalManager::Instance, first);
    }
    // The tests' callbacks capture local counters by reference, and those are gone by now, so the
    // callbacks are removed before the rest of the clean-up.
    void TearDown() override {
        PlayerManager::OnPortalTaken.RemoveAll(this);
        playertest::ResetPlayerStatics();
        QEmptySceneGarbageCollector::loading = false;
        progression_test::ResetProfileState();
        FrameworkTest::TearDown();
    }

    static double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
    static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }

    // Replaces this scene's flash pool by one whose flash clip lasts the given seconds.
    static void UseFlashClip(float seconds) {
        // The clip gets only a name and a duration, since the duration is what sets the number of
        // flicker cycles. Call this before StartNextWorld, so that the departure takes its flash
        // from the new pool.
        auto data = std::make_shared<engine::skeleton::SkeletonData>();
        data->name = "TestFlash";
        engine::skeleton::Animation clip;
        clip.name = QPortalManager::PortalFlashClip;
        clip.duration = seconds;
        data->animations.push_back(clip);
        // The builder captures the shared pointer by value, so the skeleton data lives as long as
        // the template that makes flashes from it.
        auto flash = std::make_shared<engine::Template>("TestFlash", [data](engine::GameObject& root) {
            engine::GameObject& art = engine::GameObject::Create("Skeleton", &root.transform());
            art.AddComponent<engine::MeshRenderer>();
            art.AddComponent<engine::skeleton::SkeletonAnimation>(data, QPortalManager::PortalFlashClip, false);
        });
        game::QEffectsPool::Instance->PortalFlashPool =
            std::make_shared<game::ObjectPool>(flash, game::ObjectPool::NoOpReset);
    }

    // The flash of the departure under the manager, if one shows.
    engine::skeleton::SkeletonAnimation* Flash() const {
        if (!first) {
            return nullptr;
        }
        // Only a skeleton made from the test data counts. Without UseFlashClip beforehand none
        // matches, and StepToReload then reports no black flashes.
        for (auto* skeleton : first->GetComponentsInChildren<engine::skeleton::SkeletonAnimation>()) {
            if (skeleton->skeleton().data().name == "TestFlash") {
                return skeleton;
            }
        }
        return nullptr;
    }

    // Steps until the departure asks for the reload; the seconds that took and the black flashes seen.
    struct Departure {
        double seconds = 0;
        int blackFlashes = 0;
        // Frames the player's copy showed, and whether the player stayed the one player all along.
        int copyFrames = 0;
        bool onePlayer = true;
    };
    // Ends at the frame that sets `loading`, or after 600 frames (10 s) if that never happens, so
    // a stuck departure shows up in the caller's checks instead of hanging the run.
    Departure StepToReload() {
        Departure seen;
        const double start = Now();
        const game::QPlayer* player = game::QPlayer::Instance.Get();
        bool black = false;
        for (int frame = 0; frame < 600 && !QEmptySceneGarbageCollector::loading; ++frame) {
            Step();
            if (first && first->playerCopy && !QEmptySceneGarbageCollector::loading) {
                ++seen.copyFrames;
                // The player is compared with the one seen at the start, and the copy is searched
                // with its inactive children included, so a hidden second player component would
                // be found too. One bad frame keeps the result false.
                seen.onePlayer = seen.onePlayer && game::QPlayer::Instance.Get() == player &&
                                 first->playerCopy->GetComponentInChildren<game::QPlayer>(true) == nullptr;
            }
            const auto* flash = Flash();
            const bool nowBlack = flash != nullptr && flash->GetColor().r == 0.0f;
            // A flash counts when it turns black, not for each black frame: black, black, white,
            // black makes 2. A missing flash counts as not black.
            seen.blackFlashes += nowBlack && !black ? 1 : 0;
            black = nowBlack;
        }
        seen.seconds = Now() - start;
        return seen;
    }

    engine::Ref<QPortalManager> first;
};

TEST_F(PortalTransitionTest, TheDepartureReloadsAfterTheFlickerTheCopysRiseAndTheWhiteOut) {
    struct Case {
        float clip;
        int cycles;
    };
    for (const Case& c : std::vector<Case>{{0.05f, 1}, {0.16f, 2}, {0.24f, 3}}) {
        SCOPED_TRACE(c.clip);
        // SetUp has already started a run for the first case. The later ones need a new run, as
        // the case before them has travelled on into the next world.
        if (c.clip != 0.05f) {
            StartRun();
        }
        UseFlashClip(c.clip);
        QGameManager::Instance->StartNextWorld();
        EXPECT_TRUE(QPortalManager::InTransition);
        const Departure seen = StepToReload();
        EXPECT_EQ(seen.blackFlashes, c.cycles);
        // 0.04 + 0.04 + n × 0.08 s, a frame, 0.25 s and 1.5 s; each game-time wait counts its first frame,
        // so the reload may come up to a frame a wait early.
        const double nominal = 0.08 + 0.08 * c.cycles + 1.0 / 60 + 0.25 + 1.5;
        // For one cycle the nominal time is 0.08 + 0.08 + 0.017 + 0.25 + 1.5, about 1.927 s, and
        // there are 2 × 1 + 4 = 6 waits. The accepted range is then about 1.818 s (6.5 frames
        // early) to 1.952 s (1.5 frames late).
        const int waits = 2 * c.cycles + 4;
        EXPECT_LE(seen.seconds, nominal + 1.5 / 60);
        EXPECT_GE(seen.seconds, nominal - (waits + 0.5) / 60);
        EXPECT_EQ(QEmptySceneGarbageCollector::nextScene, "gameplay");
        // Through the clean-up scene into the next world, where the arrival runs.
        for (int frame = 0; frame < 600 && QPortalManager::InTransition; ++frame) {
            Step();
        }
        EXPECT_FALSE(QPortalManager::InTransition);
    }
}

TEST_F(PortalTransitionTest, TheManagerCarriesTheLoopAcrossTheReloadAndHandsOverAtTheVeryEnd) {
    QGameManager::Instance->StartNextWorld();
    const Departure seen = StepToReload();
    ASSERT_TRUE(first->aw);
    // 1.75 s is about 105 frames, so the limit of 90 leaves some slack.
    EXPECT_GT(seen.copyFrames, 90) << "the copy rose for 1.75 s";
    EXPECT_TRUE(seen.onePlayer) << "the copy has no player of its own";
    for (int frame = 0; frame < 60 && Scene() != "Gameplay"; ++frame) {
        Step();
    }
    // The new scene can be active before the game manager's `Instance` belongs to it. Waiting for
    // the two to match, for 10 frames at most, makes sure that `portalManager` is read from the
    // new scene and not from the old one.
    for (int frame = 0; frame < 10 && !(QGameManager::Instance && QGameManager::Instance.Get() != nullptr &&
                                       &QGameManager::Instance->gameObject().scene() ==
                                           &engine::SceneManager::GetActiveScene());
         ++frame) {
        Step();
    }
    ASSERT_EQ(Scene(), "Gameplay");
    int portals = 0;
    PlayerManager::OnPortalTaken.AddCallback(this, [&] { ++portals; });
    const engine::Ref<QPortalManager> second = QGameManager::Instance->portalManager;
    ASSERT_TRUE(second);
    ASSERT_NE(second, first);
    EXPECT_TRUE(QPortalManager::InTransition);
    EXPECT_EQ(QPortalManager::Instance, first) << "the new scene's manager leaves the one in charge alone";
    ASSERT_TRUE(first) << "kept across the reload";
    ASSERT_TRUE(first->aw);
    ASSERT_NE(first->aw->Source(), nullptr);
    EXPECT_TRUE(first->aw->Source()->isPlaying()) << "the loop plays on across the reload";
    EXPECT_TRUE(first->playerCopy) << "the copy came along";
    // The current player belongs to the new run; the copy that travelled with the old manager must
    // not take its place.
    EXPECT_NE(&game::QPlayer::Instance->gameObject(), first->playerCopy.Get());

    bool loopStopped = false;
    while (QPortalManager::InTransition) {
        EXPECT_EQ(portals, 0) << "told only at the very end";
        // Sampled before each step, so the last value describes the moment before the frame that
        // ended the transition. It is true only if the loop was already released while the old
        // manager still existed.
        loopStopped = first && !first->aw;
        Step();
    }
    EXPECT_TRUE(loopStopped) << "the loop stopped before the end";
    EXPECT_EQ(portals, 1);
    EXPECT_TRUE(QGameManager::RunTimerActive);
    EXPECT_FALSE(first) << "the old manager went at the end of that frame";
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("UICamera").size(), 1u) << "and its interface camera";
    // The second manager gets 40 frames to become the instance, and the portal count must not move
    // in that time.
    Step(40);
    EXPECT_EQ(QPortalManager::Instance, second) << "the scene's own takes over";
    EXPECT_EQ(portals, 1);
}

TEST_F(PortalTransitionTest, TheTutorialsPortalIsNotToldAndClearsItsFlag) {
    QGameManager::Instance->StartNextWorld();
    // The flag is set during the departure and matters to the arrival, on the far side of the
    // reload. That arrival must also clear it, or the next ordinary portal would go untold as
    // well.
    QGameManager::ComingFromTutorial = true;
    StepToReload();
    for (int frame = 0; frame < 60 && Scene() != "Gameplay"; ++frame) {
        Step();
    }
    int portals = 0;
    PlayerManager::OnPortalTaken.AddCallback(this, [&] { ++portals; });
    for (int frame = 0; frame < 600 && QPortalManager::InTransition; ++frame) {
        Step();
    }
    EXPECT_FALSE(QPortalManager::InTransition);
    EXPECT_FALSE(QGameManager::ComingFromTutorial);
    EXPECT_EQ(portals, 0);
}

TEST_F(PortalTransitionTest, ARefusedReloadAbandonsThePassage) {
    QGameManager::Instance->StartNextWorld();
    // Half a second in, the loop is playing but the reload has not been asked for, since even a
    // single flicker cycle makes the departure last about 1.9 s.
    Step(30);
    ASSERT_TRUE(first->aw);
    // A second pointer keeps the loop within reach after the manager lets go of its own, so its
    // source can still be examined.
    const auto loop = first->aw;
    QEmptySceneGarbageCollector::loading = true; // another switch is under way
    // 300 frames are 5 s, enough for the departure to reach its own request, be turned down and
    // give up.
    for (int frame = 0; frame < 300 && QPortalManager::InTransition; ++frame) {
        Step();
    }
    EXPECT_FALSE(QPortalManager::InTransition) << "input is no longer held";
    EXPECT_FALSE(first->aw);
    // Both outcomes pass: the source is gone, or it is still there but silent.
    EXPECT_FALSE(loop->Source() != nullptr && loop->Source()->isPlaying()) << "the loop stopped";
    // Objects kept across loads live outside the active scene. Equal scenes therefore show that
    // the manager, and below it the camera, were handed back and will go with the next load.
    EXPECT_EQ(&first->gameObject().scene(), &engine::SceneManager::GetActiveScene()) << "no longer kept";
    ASSERT_TRUE(first->uiCamera);
    EXPECT_EQ(&first->uiCamera->gameObject().scene(), &engine::SceneManager::GetActiveScene());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "reload was refused"));
}

} // namespace
