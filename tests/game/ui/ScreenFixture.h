#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/store/KeyValueStore.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/progression/ProfileFixture.h"
#include "game/ui/QBaseUI.h"
#include "support/UiDriver.h"

#include <algorithm>
#include <string>

namespace ui_test {

// A fresh app, profile and audio service, with the two button sounds registered and counted.
class ScreenTest : public support::UiDriverTest {
protected:
    void SetUp() override {
        Reset();
        engine::GameObject& host = Make("Audio Host");
        host.SetTag("GameManager");
        host.AddComponent<game::QAudioManager>();
        engine::SceneManager::DontDestroyOnLoad(host);
        RegisterClip("button_forward");
        RegisterClip("button_backward");
    }
    void TearDown() override { Reset(); }

    // A store of the screen's own: what earlier tests saved must not shape the profile its scene loads.
    engine::ScopedMemoryStore store;

    static void Reset() {
        progression_test::ResetProfileState();
        game::QBaseUI::buttonFwd = nullptr;
        game::QBaseUI::buttonBkwd = nullptr;
        game::QAudioManager::SfxMuted = false;
        game::QAudioManager::MusicMuted = false;
        game::QEmptySceneGarbageCollector::loading = false;
        game::QEmptySceneGarbageCollector::nextScene.clear();
        engine::Time::SetTimeScale(1);
        engine::Localization::Reset();
    }

    static engine::AudioClipRef RegisterClip(const std::string& name, double seconds = 0.1) {
        auto clip = engine::AudioClip::Create(name, seconds);
        engine::Resources::Register<engine::AudioClip>("Audio/" + name, clip);
        return clip;
    }

    engine::NullAudioDevice& device() { return *app.GetSystem<engine::AudioSystem>().nullDevice(); }

    // How many times the clip started, and at what volume the last time.
    int Starts(const std::string& clip) {
        const auto& starts = device().starts();
        return static_cast<int>(
            std::count_if(starts.begin(), starts.end(), [&](const auto& s) { return s.clip == clip; }));
    }
    float LastVolume(const std::string& clip) {
        float volume = -1;
        for (const auto& start : device().starts()) {
            if (start.clip == clip) {
                volume = start.volume;
            }
        }
        return volume;
    }
};

} // namespace ui_test
