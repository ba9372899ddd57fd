#include "engine/frontend/Mixer.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::frontend {
namespace {

constexpr double kToneSeconds = 0.18;

std::uint32_t NameHash(const std::string& name) {
    std::uint32_t hash = 2166136261u; // FNV-1a: stable across runs and libraries
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

float SampleAt(const ClipSound& sound, std::int64_t frame, int channel) {
    const std::vector<float>& samples = *sound.samples;
    const std::int64_t index = frame * sound.channels + std::min(channel, sound.channels - 1);
    if (frame < 0 || index >= static_cast<std::int64_t>(samples.size())) {
        return 0; // past the samples the clip is silent
    }
    return samples[static_cast<std::size_t>(index)];
}

// The audio system owns its device; the mixer is also the device thread's, so the system gets a forwarder.
class SharedMixer final : public AudioDevice {
public:
    explicit SharedMixer(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}
    void Start(const VoiceStart& start) override { mixer_->Start(start); }
    void Stop(VoiceId voice) override { mixer_->Stop(voice); }
    void SetPaused(VoiceId voice, bool paused) override { mixer_->SetPaused(voice, paused); }
    void SetGain(VoiceId voice, float gain, float pitch) override { mixer_->SetGain(voice, gain, pitch); }
    void SetGlobalPause(bool paused) override { mixer_->SetGlobalPause(paused); }
    double SampleClock() const override { return mixer_->SampleClock(); }

private:
    std::shared_ptr<Mixer> mixer_;
};

} // namespace

void UseMixer(AudioSystem& audio, std::shared_ptr<Mixer> mixer) {
    if (mixer == nullptr) {
        audio.SetDevice(nullptr);
        return;
    }
    Mixer& shared = *mixer;
    audio.SetDevice(std::make_unique<SharedMixer>(std::move(mixer)));
    // The clock now reads where it stood when the device was taken, at the mixer's current sample.
    shared.SetClockOrigin(audio.dspTime() - shared.SampleClock());
}

ClipSound ToneFor(const std::string& name, double lengthSeconds, int frequency) {
    const std::uint32_t hash = NameHash(name);
    // Two octaves of semitones from 220 Hz.
    const double pitch = 220.0 * std::pow(2.0, static_cast<double>(hash % 25) / 12.0);
    const double toneSeconds = std::min(std::max(lengthSeconds, 0.0), kToneSeconds);
    const auto toneFrames = static_cast<std::size_t>(toneSeconds * frequency);
    auto samples = std::make_shared<std::vector<float>>(toneFrames);
    for (std::size_t i = 0; i < toneFrames; ++i) {
        const double t = static_cast<double>(i) / frequency;
        const double envelope = std::min(1.0, t / 0.005) * (1.0 - t / toneSeconds);
        (*samples)[i] = static_cast<float>(0.25 * envelope * std::sin(2 * std::numbers::pi * pitch * t));
    }
    ClipSound sound;
    sound.samples = std::move(samples);
    sound.frequency = frequency;
    sound.channels = 1;
    sound.lengthFrames = std::max<std::int64_t>(1, std::llround(std::max(lengthSeconds, 0.0) * frequency));
    return sound;
}

Mixer::Mixer(int sampleRate) : sampleRate_(std::max(sampleRate, 1)) {}

void Mixer::SetClockOrigin(double dspTime) {
    const std::lock_guard lock(mutex_);
    clockOrigin_ = dspTime;
}

double Mixer::Clock() const {
    const std::lock_guard lock(mutex_);
    return clockOrigin_ + static_cast<double>(samplesMixed_) / sampleRate_;
}

double Mixer::SampleClock() const {
    const std::lock_guard lock(mutex_);
    return static_cast<double>(samplesMixed_) / sampleRate_;
}

std::int64_t Mixer::samplesMixed() const {
    const std::lock_guard lock(mutex_);
    return samplesMixed_;
}

std::size_t Mixer::voiceCount() const {
    const std::lock_guard lock(mutex_);
    return voices_.size();
}

ClipSound Mixer::SoundOf(const AudioClipRef& clip) {
    if (clip->HasSamples() && clip->channels() > 0 && clip->frequency() > 0) {
        ClipSound sound;
        // The clip never changes, so its samples are shared with the mixing thread as they stand.
        sound.samples = std::shared_ptr<const std::vector<float>>(clip, &clip->samples());
        sound.frequency = clip->frequency();
        sound.channels = clip->channels();
        sound.lengthFrames = static_cast<std::int64_t>(clip->samples().size()) / clip->channels();
        return sound;
    }
    auto found = tones_.find(clip->name());
    if (found == tones_.end() || found->second.lengthFrames != std::llround(clip->length() * sampleRate_)) {
        found =
            tones_.insert_or_assign(clip->name(), ToneFor(clip->name(), clip->length(), sampleRate_)).first;
    }
    return found->second;
}

void Mixer::Start(const VoiceStart& start) {
    if (start.clip == nullptr) {
        return;
    }
    Voice voice;
    voice.sound = SoundOf(start.clip);
    voice.gain = start.gain;
    voice.pitch = start.pitch;
    voice.loop = start.loop;
    if (voice.sound.lengthFrames <= 0) {
        return;
    }
    const std::lock_guard lock(mutex_);
    voice.startSample =
        std::max<std::int64_t>(samplesMixed_, std::llround((start.dspTime - clockOrigin_) * sampleRate_));
    voices_.insert_or_assign(start.voice, std::move(voice));
}

void Mixer::Stop(VoiceId voice) {
    const std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

void Mixer::SetPaused(VoiceId voice, bool paused) {
    const std::lock_guard lock(mutex_);
    if (const auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = paused;
    }
}

void Mixer::SetGain(VoiceId voice, float gain, float pitch) {
    const std::lock_guard lock(mutex_);
    if (const auto it = voices_.find(voice); it != voices_.end()) {
        it->second.gain = gain;
        it->second.pitch = pitch;
    }
}

void Mixer::SetGlobalPause(bool paused) {
    const std::lock_guard lock(mutex_);
    globallyPaused_ = paused;
}

bool Mixer::MixVoice(Voice& voice, float* out, int frames, std::int64_t firstSample) const {
    const ClipSound& sound = voice.sound;
    // Source frames per output frame: the pitch times the rate difference. A negative pitch plays nothing.
    const double step = std::max(0.0f, voice.pitch) * static_cast<double>(sound.frequency) / sampleRate_;
    const auto length = static_cast<double>(sound.lengthFrames);
    const int begin = static_cast<int>(std::clamp<std::int64_t>(voice.startSample - firstSample, 0, frames));
    const float gain = std::max(0.0f, voice.gain);
    for (int i = begin; i < frames; ++i) {
        if (voice.position >= length) {
            if (!voice.loop) {
                return false;
            }
            voice.position = std::fmod(voice.position, length);
        }
        const auto whole = static_cast<std::int64_t>(voice.position);
        const auto fraction = static_cast<float>(voice.position - static_cast<double>(whole));
        for (int channel = 0; channel < 2; ++channel) {
            const float a = SampleAt(sound, whole, channel);
            const float b =
                SampleAt(sound, whole + 1 < sound.lengthFrames || !voice.loop ? whole + 1 : 0, channel);
            out[2 * i + channel] += gain * (a + (b - a) * fraction);
        }
        voice.position += step;
    }
    return !(voice.position >= length && !voice.loop);
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) {
        return;
    }
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    const std::lock_guard lock(mutex_);
    const std::int64_t first = samplesMixed_;
    samplesMixed_ += frames;
    if (globallyPaused_) {
        return; // every voice holds where it is
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        if (voice.paused && voice.startSample <= first) {
            ++it;
            continue;
        }
        if (voice.paused) {
            // A paused voice that has not begun yet begins later by the time it was held.
            voice.startSample += frames;
            ++it;
            continue;
        }
        it = MixVoice(voice, out, frames, first) ? std::next(it) : voices_.erase(it);
    }
    for (int i = 0; i < 2 * frames; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

} // namespace engine::frontend
