#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

AudioSource::~AudioSource() {
    if (system_ == nullptr) {
        return;
    }
    if (deviceVoice_ != 0) {
        system_->QueueStop(deviceVoice_);
    }
    system_->Remove(*this);
}

AudioSystem& AudioSource::System() {
    if (system_ == nullptr) {
        system_ = &gameObject().app().GetSystem<AudioSystem>();
        system_->Add(*this);
    }
    return *system_;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning(Format("Can't play a disabled audio source on \"{0}\"", name()));
        return;
    }
    PlayScheduled(System().dspTime());
}

void AudioSource::PlayScheduled(double dspTime) {
    if (!isActiveAndEnabled()) {
        Log::Warning(Format("Can't play a disabled audio source on \"{0}\"", name()));
        return;
    }
    if (clip_ == nullptr) {
        Log::Warning(Format("Audio source on \"{0}\" has no clip to play", name()));
        return;
    }
    AudioSystem& system = System();
    playback_.Start(std::max(dspTime, system.dspTime()));
    voice_ = system.NewVoice();
    system.QueueStart(*this);
}

void AudioSource::Stop() {
    playback_.Stop();
    voice_ = 0;
}

void AudioSource::Pause() {
    playback_.Pause();
}

void AudioSource::UnPause() {
    playback_.UnPause();
}

float AudioSource::Gain() const {
    if (mute_ || system_ == nullptr) {
        return 0;
    }
    const AudioListener* listener = system_->listener();
    if (listener == nullptr) {
        return 0;
    }
    const float distance =
        Vector2::Distance(transform().position().xy(), listener->transform().position().xy());
    return volume_ * SpatialGain(spatialBlend_, rolloffMode_, maxDistance_, distance);
}

void AudioSource::OnDisable() {
    Stop();
}

AudioListener::~AudioListener() {
    if (system_ != nullptr) {
        system_->Remove(*this);
    }
}

bool AudioListener::pause() {
    App* app = App::Current();
    return app != nullptr && app->GetSystem<AudioSystem>().paused();
}

void AudioListener::SetPause(bool paused) {
    if (App* app = App::Current()) {
        app->GetSystem<AudioSystem>().SetPaused(paused);
    }
}

void AudioListener::OnEnable() {
    system_ = &gameObject().app().GetSystem<AudioSystem>();
    system_->Add(*this);
}

void AudioListener::OnDisable() {
    if (system_ != nullptr) {
        system_->Remove(*this);
        system_ = nullptr;
    }
}

double AudioSettings::dspTime() {
    App* app = App::Current();
    return app != nullptr ? app->GetSystem<AudioSystem>().dspTime() : 0;
}

} // namespace engine
