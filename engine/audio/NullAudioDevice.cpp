#include "engine/audio/AudioDevice.h"

#include <algorithm>

namespace engine {

void NullAudioDevice::Start(const VoiceStart& start) {
    starts_.push_back({start.voice, start.clip ? start.clip->name() : std::string(), start.dspTime,
                       start.volume, start.gain, start.pitch, start.loop, start.spatial, start.position});
    voices_.push_back({start.voice, start.gain, false});
}

void NullAudioDevice::Stop(VoiceId voice) {
    stops_.push_back(voice);
    std::erase_if(voices_, [voice](const VoiceState& v) { return v.voice == voice; });
}

void NullAudioDevice::SetPaused(VoiceId voice, bool paused) {
    if (VoiceState* v = Find(voice)) {
        v->paused = paused;
    }
}

void NullAudioDevice::SetGain(VoiceId voice, float gain, float) {
    if (VoiceState* v = Find(voice)) {
        v->gain = gain;
    }
}

float NullAudioDevice::GainOf(VoiceId voice) const {
    const VoiceState* v = Find(voice);
    return v != nullptr ? v->gain : -1.0f;
}

bool NullAudioDevice::IsPaused(VoiceId voice) const {
    const VoiceState* v = Find(voice);
    return v != nullptr && v->paused;
}

void NullAudioDevice::Clear() {
    starts_.clear();
    stops_.clear();
    voices_.clear();
    globallyPaused_ = false;
}

NullAudioDevice::VoiceState* NullAudioDevice::Find(VoiceId voice) {
    const auto it = std::find_if(voices_.begin(), voices_.end(),
                                 [voice](const VoiceState& v) { return v.voice == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

const NullAudioDevice::VoiceState* NullAudioDevice::Find(VoiceId voice) const {
    const auto it = std::find_if(voices_.begin(), voices_.end(),
                                 [voice](const VoiceState& v) { return v.voice == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

} // namespace engine
