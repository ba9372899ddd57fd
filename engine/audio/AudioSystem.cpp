#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(App& app) : app_(app), device_(std::make_unique<NullAudioDevice>()) {
    lastClock_ = dspTime();
    inputHook_ = app_.AddStepHook(FrameStep::Input, [this] { AdvanceClock(); });
    drawHook_ = app_.AddStepHook(FrameStep::Draw, [this] { Flush(); });
}

AudioSystem::~AudioSystem() {
    app_.RemoveStepHook(inputHook_);
    app_.RemoveStepHook(drawHook_);
    for (AudioSource* source : sources_) {
        source->system_ = nullptr;
    }
    for (AudioListener* listener : listeners_) {
        listener->system_ = nullptr;
    }
}

double AudioSystem::dspTime() const {
    const double source = followsDevice_ ? device_->SampleClock() : Time::realtimeSinceStartupAsDouble();
    lastReported_ = std::max(lastReported_, base_ + (source - sourceStart_));
    return lastReported_;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    base_ = dspTime();
    device_ = device != nullptr ? std::move(device) : std::make_unique<NullAudioDevice>();
    const double deviceClock = device_->SampleClock();
    followsDevice_ = deviceClock >= 0;
    sourceStart_ = followsDevice_ ? deviceClock : Time::realtimeSinceStartupAsDouble();
    // The new device knows no voice: the sounds that play start on it at the next flush.
    for (AudioSource* source : sources_) {
        source->deviceVoice_ = 0;
        if (source->voice_ != 0) {
            QueueStart(*source);
        }
    }
    devicePaused_ = false;
}

NullAudioDevice* AudioSystem::nullDevice() {
    return dynamic_cast<NullAudioDevice*>(device_.get());
}

AudioListener* AudioSystem::listener() const {
    for (AudioListener* listener : listeners_) {
        if (listener->isActiveAndEnabled()) {
            return listener;
        }
    }
    return nullptr;
}

void AudioSystem::Add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
        sources_.push_back(&source);
    }
}

void AudioSystem::Remove(AudioSource& source) {
    std::erase(sources_, &source);
    std::erase(pendingStarts_, &source);
}

void AudioSystem::Add(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) {
        listeners_.push_back(&listener);
    }
}

void AudioSystem::Remove(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

void AudioSystem::QueueStart(AudioSource& source) {
    if (std::find(pendingStarts_.begin(), pendingStarts_.end(), &source) == pendingStarts_.end()) {
        pendingStarts_.push_back(&source);
    }
}

void AudioSystem::QueueStop(VoiceId voice) {
    pendingStops_.push_back(voice);
}

void AudioSystem::AdvanceClock() {
    const double now = dspTime();
    for (AudioSource* source : sources_) {
        const double length = source->clip_ != nullptr ? source->clip_->length() : 0;
        if (source->playback_.Advance(lastClock_, now, paused_, length, source->pitch_, source->loop_)) {
            source->voice_ = 0;
        }
    }
    lastClock_ = now;
}

void AudioSystem::Flush() {
    for (const VoiceId voice : pendingStops_) {
        device_->Stop(voice);
    }
    pendingStops_.clear();

    const std::vector<AudioSource*> starts = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (AudioSource* source : starts) {
        if (source->voice_ == 0 || source->voice_ == source->deviceVoice_) {
            continue; // stopped again within the frame, or already told
        }
        if (source->deviceVoice_ != 0) {
            device_->Stop(source->deviceVoice_);
        }
        const float gain = source->Gain();
        device_->Start({source->voice_, source->clip_, source->playback_.scheduledStart(), source->volume_,
                        gain, source->pitch_, source->loop_, source->spatialBlend_ > 0,
                        source->transform().position()});
        source->deviceVoice_ = source->voice_;
        source->devicePaused_ = false;
        source->deviceGain_ = gain;
        source->devicePitch_ = source->pitch_;
    }

    for (AudioSource* source : sources_) {
        if (source->deviceVoice_ == 0) {
            continue;
        }
        if (source->deviceVoice_ != source->voice_) {
            device_->Stop(source->deviceVoice_);
            source->deviceVoice_ = 0;
            continue;
        }
        const bool paused = source->playback_.state() == Playback::State::Paused;
        if (paused != source->devicePaused_) {
            device_->SetPaused(source->deviceVoice_, paused);
            source->devicePaused_ = paused;
        }
        const float gain = source->Gain();
        if (gain != source->deviceGain_ || source->pitch_ != source->devicePitch_) {
            device_->SetGain(source->deviceVoice_, gain, source->pitch_);
            source->deviceGain_ = gain;
            source->devicePitch_ = source->pitch_;
        }
    }

    if (paused_ != devicePaused_) {
        device_->SetGlobalPause(paused_);
        devicePaused_ = paused_;
    }
}

} // namespace engine
