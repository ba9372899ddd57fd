/*
 * Sets up the services a gameplay scene expects around it, without loading a scene; that is left
 * to the derived test, after this SetUp has run. The statics are cleared first, so that content,
 * audio and event system are created on a known state. TearDown clears them again before it resets
 * the platform services.
 */
#pragma once

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/KeyValueStore.h"
#include "game/content/Content.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/KXTime.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/player/PlayerFixture.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ProfileFixture.h"
#include "game/ui/QBaseUI.h"
#include "game/ui/QPauseOverlay.h"
#include "game/ui/QSpinnerOverlay.h"
#include "game/ui/TutorialFixture.h"
#include "support/UiDriver.h"

#include <memory>

namespace ui_test {

// The real gameplay scene's surroundings: the audio service kept across scene loads, the event system, a
// memory store and a network that answers when told. What a run leaves in statics is reset before and after.
class GameplaySceneTest : public support::UiDriverTest {
protected:
    void SetUp() override {
        ResetRunStatics();
        auto probe = std::make_unique<engine::FakeNetworkProbe>();
        // The pointer is taken before the move, because the platform services own the probe
        // afterwards. The test only borrows it and must not use it once the services have dropped
        // the probe.
        network = probe.get();
        engine::PlatformServices::SetNetwork(std::move(probe));
        game::content::RegisterContent();
        engine::GameObject& audio = Make("Audio Service");
        audio.AddComponent<game::QAudioManager>();
        engine::SceneManager::DontDestroyOnLoad(audio);
        engine::EventSystem::EnsureExists();
    }
    void TearDown() override {
        ResetRunStatics();
        engine::PlatformServices::Reset();
    }

    static void ResetRunStatics() {
        progression_test::ResetProfileState();
        playertest::ResetPlayerStatics();
        tutorial_test::ResetTutorialStatics();
        game::KXTime::RemoveAll();
        // A listener left by an earlier test could still point at objects of a scene that is gone.
        game::KXTime::OnTimeScaleChange.Clear();
        game::QBaseUI::buttonFwd = nullptr;
        game::QBaseUI::buttonBkwd = nullptr;
        game::QEmptySceneGarbageCollector::loading = false;
        game::QEmptySceneGarbageCollector::nextScene.clear();
        game::QPauseOverlay::IsPaused = false;
        game::QSpinnerOverlay::SeenSpinnerOnDeathThisRound = false;
        engine::Time::SetTimeScale(1);
    }

    // Past the first run, with every lesson already seen.
    static void SeeEveryLesson() {
        // This changes only the profile in memory. A test whose scene reads the record back has to
        // save it afterwards.
        game::PlayerManager& profile = game::PlayerManager::Instance();
        profile.HasFinishedTutorial = true;
        profile.HasSeenMissionTutorial = true;
        profile.HasSeenCritterTutorial = true;
        profile.HasSeenGrumpyBottomTutorial = true;
        profile.HasSeenSlideUnderSlimeTutorial = true;
    }

    // As a member, the store exists before SetUp starts and outlives TearDown, so both resets run
    // while it is there.
    engine::ScopedMemoryStore store;
    engine::FakeNetworkProbe* network = nullptr;
};

} // namespace ui_test
