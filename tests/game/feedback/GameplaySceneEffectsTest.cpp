#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/content/Content.h"
#include "game/content/feedback/GameSounds.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/feedback/QBackgroundForegroundManager.h"
#include "game/feedback/QCameraShake.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/player/QPlayer.h"
#include "game/runtime/EnvironmentManager.h"
#include "tests/game/feedback/FeedbackFixture.h"

namespace feedback_test {
namespace {

class GameplaySceneEffectsTest : public FeedbackTest {};

// A fresh profile's first world is a desert; the records must be the picked environment's, not the
// Forest that reads before the pick.
TEST_F(GameplaySceneEffectsTest, ADesertWorldGetsDesertSoundsBreakEffectsAndScenery) {
    // The world view's step and the effects step in their scene order, without the rest of the scene.
    game::content::RegisterContent();
    LoadScene("Effects order", [](engine::Scene& scene) {
        game::content::GameplaySceneParts parts{scene};
        engine::GameObject::Create("Routines").AddComponent<game::QRoutine>();
        game::content::AddWorldView(parts);
        game::content::AddEffects(parts);
    });
    Step(3);
    ASSERT_EQ(game::EnvironmentManager::Environment, game::Environment::Desert);
    auto* audio = game::QZubAudioManager::Instance.Get();
    auto* effects = game::QEffectsPool::Instance.Get();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(audio->EnvAudio(), nullptr);
    EXPECT_EQ(audio->EnvAudio()->GameplayMusic->name(), "DesertGameplayMusic");
    ASSERT_NE(effects->BreakTemplates(), nullptr);
    EXPECT_EQ(effects->BreakTemplates()->BlockBreakTemplate->name(), "DesertBlockBreak");
    EXPECT_NE(effects->EnergyDeflectorPool, nullptr);
    auto* scenery = game::QBackgroundForegroundManager::Instance.Get();
    ASSERT_NE(scenery, nullptr);
    ASSERT_NE(scenery->CurrentBackground(), nullptr);
    EXPECT_EQ(scenery->CurrentBackground()->name(), "DesertBackground(Clone)");
}

// The rig follows the player and carries the scenery; the camera is its child, so a shake moves the view
// about the rig and ends where it began.
TEST_F(GameplaySceneEffectsTest, TheCameraRigFramesThePlayerAndItsShakeMovesTheViewAndReturnsIt) {
    game::content::RegisterContent();
    LoadScene("Camera rig", [](engine::Scene& scene) {
        game::content::GameplaySceneParts parts{scene};
        engine::GameObject::Create("Routines").AddComponent<game::QRoutine>();
        game::content::AddWorldView(parts);
        game::content::AddPlayer(parts);
        game::content::AddEffects(parts);
    });
    Step(3);
    const engine::Camera* camera = engine::Camera::main();
    const game::QPlayer* player = game::QPlayer::Instance.Get();
    auto* follow = game::QCameraCreepAndFollow::Instance.Get();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->cam(), camera);
    EXPECT_EQ(camera->transform().parent(), &follow->transform());
    EXPECT_NE(camera->GetComponent<game::QCameraShake>(), nullptr);
    auto* scenery = game::QBackgroundForegroundManager::Instance.Get();
    ASSERT_NE(scenery, nullptr);
    EXPECT_EQ(scenery->transform().parent(), &follow->transform());

    // The player stands on its column, low in the view, wherever the world put it.
    const engine::Vector3 framed = camera->WorldToViewportPoint(player->transform().position());
    EXPECT_NEAR(framed.x, 0.5f, 1e-3f);
    EXPECT_GT(framed.y, 0.05f);
    EXPECT_LT(framed.y, 0.5f);

    const engine::Vector3 rig = follow->transform().position();
    game::QCameraShake::MediumShake();
    Step(5);
    EXPECT_GT((camera->WorldToViewportPoint(player->transform().position()) - framed).magnitude(), 1e-3f);
    Step(60);
    EXPECT_EQ(camera->transform().localPosition(), engine::Vector3{});
    EXPECT_EQ(follow->transform().position(), rig);
    const engine::Vector3 after = camera->WorldToViewportPoint(player->transform().position());
    EXPECT_NEAR(after.x, framed.x, 1e-5f);
    EXPECT_NEAR(after.y, framed.y, 1e-5f);
}

// Every sound moment of a run has a clip, so nothing in the desktop front end plays silence.
TEST_F(GameplaySceneEffectsTest, EverySoundOfTheVocabularyHasAClipAndTheClipSetsStillDraw) {
    game::content::RegisterContent();
    auto& audio = Make("Audio").AddComponent<game::QZubAudioManager>();
    game::content::AssignGameplaySounds(audio);
    EXPECT_GE(audio.crystalHitSFX.size(), 2u);
    EXPECT_GE(audio.playerJumpSFX.size(), 2u);
    for (const auto& clip : audio.crystalHitSFX) {
        EXPECT_NE(clip, nullptr);
    }
    for (const std::string_view name : game::content::GameSoundNames()) {
        const auto clip = game::content::GameSound(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_TRUE(clip->HasSamples()) << name;
    }
    EXPECT_NEAR(game::content::GameSound("titleIntro")->length(), 8.333333, 1e-3);
    EXPECT_NEAR(game::content::GameSound("hubIntro")->length(), 6.6666665, 1e-3);
}

} // namespace
} // namespace feedback_test
