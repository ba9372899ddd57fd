#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/KXTime.h"
#include "game/framework/QRoutine.h"
#include "game/progression/PlayerManager.h"
#include "support/Headless.h"
#include "game/progression/ProfileFixture.h"

#include <memory>
#include <string>

namespace feedback_test {

// A fresh app, profile and game clock, with the audio service's mute flags off.
class FeedbackTest : public support::HeadlessTest {
protected:
    // Exact in binary, so sums of frames land on the times the tests name.
    static constexpr float kTick = 1.0f / 64.0f;

    void SetUp() override {
        Reset();
        // A fresh service also clears the mark an earlier test's torn-down service left.
        engine::GameObject& host = Make("Host");
        host.SetTag("GameManager");
        host.AddComponent<game::QAudioManager>();
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        progression_test::ResetProfileState();
        game::KXTime::RemoveAll();
        game::KXTime::OnTimeScaleChange.Clear();
        game::QAudioManager::MusicMuted = false;
        game::QAudioManager::SfxMuted = false;
    }

    void RunSeconds(float seconds, float frame = kTick) {
        app.RunFrames(static_cast<int>(seconds / frame + 0.5f), frame);
    }

    engine::NullAudioDevice& device() { return *app.GetSystem<engine::AudioSystem>().nullDevice(); }

    static engine::AudioClipRef Clip(std::string name, double seconds = 0.25) {
        return engine::AudioClip::Create(std::move(name), seconds);
    }

    game::QRoutine& MakeRunner() { return Make("Routines").AddComponent<game::QRoutine>(); }

    // A main camera at the world origin.
    engine::Camera& MakeCamera() {
        engine::GameObject& object = Make("Main Camera");
        object.SetTag("MainCamera");
        return object.AddComponent<engine::Camera>();
    }
};

} // namespace feedback_test
