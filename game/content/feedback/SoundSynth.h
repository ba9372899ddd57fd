#pragma once

#include "engine/audio/AudioClip.h"
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace game::content {

enum class Wave { Sine, Square, Triangle, Saw };

// A mono sound built from tones, sweeps, chords and noise bursts laid onto one buffer.
class SoundSynth {
public:
    static constexpr int SampleRate = 22050;

    explicit SoundSynth(double seconds);

    // A tone gliding from `from` to `to` Hz over `seconds`, starting `at` seconds in. `decay` > 0 makes it
    // fade away (per second) instead of holding to its end.
    SoundSynth& Sweep(double at, double seconds, double from, double to, Wave wave, float volume,
                      float decay = 0.0f);
    SoundSynth& Tone(double at, double seconds, double frequency, Wave wave, float volume, float decay = 0.0f);
    SoundSynth& Chord(double at, double seconds, std::initializer_list<double> frequencies, Wave wave,
                      float volume, float decay = 0.0f);
    // Noise, brighter towards 1 and duller towards 0.
    SoundSynth& Noise(double at, double seconds, float volume, float brightness, float decay = 0.0f);

    double Length() const;
    engine::AudioClipRef Build(std::string name);

private:
    void Add(double at, double seconds, float volume, float decay, auto&& sample);

    std::vector<float> samples_;
    std::uint32_t noiseState_ = 0x9E3779B9u;
};

// Frequency of a note `semitones` away from A4 (440 Hz).
double Note(int semitones);

} // namespace game::content
