/*
 * Synthesises mono sounds by mixing layers into one buffer whose length the constructor fixes.
 * Sweep and Noise hand Add a function that yields one sample at a time; Add shapes it with volume,
 * edges and decay and sums it into the buffer. Tone and Chord come down to Sweep. Layers may
 * overlap, since each is summed at its own offset. Build comes last: it limits the mix and gives
 * the buffer away.
 */
#include "game/content/feedback/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace game::content {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Short edges keep starts and ends free of clicks.
constexpr double kAttack = 0.004;
constexpr double kRelease = 0.012;

// One cycle of a sine, read with linear interpolation: a table is far cheaper than std::sin per sample.
constexpr std::size_t kSineSize = 4096;

const std::array<float, kSineSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kSineSize + 1> t{};
        for (std::size_t i = 0; i <= kSineSize; ++i) {
            t[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / kSineSize));
        }
        return t;
    }();
    return table;
}

// Expects p from 0 to just under 1. The index then stays at 4095 or below, and index + 1 can reach
// the table's extra entry at 4096, which closes the cycle.
float Sine(double p) {
    const double at = p * kSineSize;
    const auto index = static_cast<std::size_t>(at);
    const auto fraction = static_cast<float>(at - static_cast<double>(index));
    const auto& table = SineTable();
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

float Shape(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return Sine(p);
    case Wave::Square:
        return p < 0.5 ? 0.6f : -0.6f;
    case Wave::Triangle:
        return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Saw:
        return static_cast<float>(0.7 * (2.0 * p - 1.0));
    }
    return 0.0f;
}

} // namespace

double Note(int semitones) {
    return 440.0 * std::pow(2.0, semitones / 12.0);
}

SoundSynth::SoundSynth(double seconds)
    : samples_(static_cast<std::size_t>(std::max(seconds, 0.0) * SampleRate + 0.5), 0.0f) {}

double SoundSynth::Length() const {
    return static_cast<double>(samples_.size()) / SampleRate;
}

// The sample function is called once per sample, in order, because Sweep and Noise carry state
// from one call to the next. A layer is cut at the buffer's end, and one that starts past it adds
// nothing.
void SoundSynth::Add(double at, double seconds, float volume, float decay, auto&& sample) {
    const auto first = static_cast<std::size_t>(std::max(at, 0.0) * SampleRate);
    const auto count = static_cast<std::size_t>(std::max(seconds, 0.0) * SampleRate);
    const std::size_t end = std::min(samples_.size(), first + count);
    // The decay advances by one factor per sample instead of an exp per sample.
    const double fall = decay > 0 ? std::exp(-static_cast<double>(decay) / SampleRate) : 1.0;
    double fading = 1.0;
    for (std::size_t i = first; i < end; ++i) {
        const double t = static_cast<double>(i - first) / SampleRate;
        const double left = seconds - t;
        // The smallest of the three wins: 2 ms after the start t / kAttack gives 0.5, and 6 ms
        // before the end left / kRelease gives 0.5.
        const double edges = std::min({1.0, t / kAttack, left / kRelease});
        samples_[i] += volume * static_cast<float>(edges * fading) * sample(t);
        fading *= fall;
    }
}

SoundSynth& SoundSynth::Sweep(double at, double seconds, double from, double to, Wave wave, float volume,
                              float decay) {
    double phase = 0.0;
    const double span = std::max(seconds, 1e-6);
    Add(at, seconds, volume, decay, [&](double t) {
        const double frequency = from + (to - from) * (t / span);
        // Summing the phase step by step keeps the wave continuous while the frequency moves;
        // multiplying the current frequency by t would make a glide overshoot its target pitch.
        phase += frequency / SampleRate;
        return Shape(wave, phase);
    });
    return *this;
}

SoundSynth& SoundSynth::Tone(double at, double seconds, double frequency, Wave wave, float volume, float decay) {
    return Sweep(at, seconds, frequency, frequency, wave, volume, decay);
}

SoundSynth& SoundSynth::Chord(double at, double seconds, std::initializer_list<double> frequencies, Wave wave,
                              float volume, float decay) {
    // Splitting the volume keeps the summed notes within it: three notes at 0.6 get 0.2 each. An
    // empty list must not reach the division.
    const float each = frequencies.size() == 0 ? 0.0f : volume / static_cast<float>(frequencies.size());
    for (const double frequency : frequencies) {
        Tone(at, seconds, frequency, wave, each, decay);
    }
    return *this;
}

SoundSynth& SoundSynth::Noise(double at, double seconds, float volume, float brightness, float decay) {
    float held = 0.0f;
    const float keep = std::clamp(brightness, 0.02f, 1.0f);
    Add(at, seconds, volume, decay, [&](double) {
        noiseState_ = noiseState_ * 1664525u + 1013904223u;
        // The top 24 bits, 0 to 16777215, map to -1 up to just under 1.
        const float white = static_cast<float>(noiseState_ >> 8) / 8388608.0f - 1.0f;
        held += keep * (white - held); // a one-pole low-pass: duller noise keeps more of the last value
        return held;
    });
    return *this;
}

engine::AudioClipRef SoundSynth::Build(std::string name) {
    for (float& s : samples_) {
        s = std::clamp(s, -1.0f, 1.0f);
    }
    return engine::AudioClip::FromSamples(std::move(name), std::move(samples_), SampleRate, 1);
}

} // namespace game::content
