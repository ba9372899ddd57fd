#include "engine/core/Random.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/detail/Engine.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <random>

namespace engine {

int RandomSource::NextInt(int min, int max) {
    const double span = static_cast<double>(max) - static_cast<double>(min);
    const double offset = std::floor(static_cast<double>(NextValue()) * span);
    const double clamped = std::clamp(offset, 0.0, span - 1);
    return static_cast<int>(static_cast<double>(min) + clamped);
}

SeededRandomSource::SeededRandomSource(std::uint32_t seed) {
    Seed(seed);
}

void SeededRandomSource::Seed(std::uint32_t seed) {
    state_ = 0x9E3779B97F4A7C15ull ^ seed;
}

// splitmix64: tiny, fast and the same everywhere.
std::uint32_t SeededRandomSource::NextUInt32() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

float SeededRandomSource::NextValue() {
    // 24 bits over [0, 2^24 - 1] so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt32() >> 8) / 16777215.0f;
}

int SeededRandomSource::NextInt(int min, int max) {
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt32()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

ScriptedRandomSource::ScriptedRandomSource(std::vector<float> values, std::vector<int> ints)
    : values_(std::move(values)), ints_(std::move(ints)) {}

float ScriptedRandomSource::NextValue() {
    if (values_.empty()) {
        return 0;
    }
    const float v = values_[nextValue_++ % values_.size()];
    return std::clamp(v, 0.0f, 1.0f);
}

int ScriptedRandomSource::NextInt(int min, int max) {
    if (ints_.empty()) {
        return RandomSource::NextInt(min, max);
    }
    const int v = ints_[nextInt_++ % ints_.size()];
    return std::clamp(v, min, max - 1);
}

namespace {

RandomSource& ProcessSource() {
    static SeededRandomSource source;
    return source;
}

std::unique_ptr<RandomSource>& ProcessOverride() {
    static std::unique_ptr<RandomSource> source;
    return source;
}

std::uint32_t& StartSeed() {
    static std::uint32_t seed = SeededRandomSource::DefaultSeed;
    return seed;
}

std::uint32_t EntropySeed() {
    try {
        std::random_device device;
        return device();
    } catch (const std::exception& error) {
        // Without an entropy device the clock still makes launches differ.
        Log::Warning(
            Format("No entropy source ({0}); the random source is seeded from the clock", error.what()));
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) ^
                                          (static_cast<std::uint64_t>(ticks) >> 32));
    }
}

} // namespace

RandomSource& Random::source() {
    if (detail::Engine* engine = detail::CurrentEngineOrNull()) {
        return *engine->random;
    }
    if (auto& replaced = ProcessOverride()) {
        return *replaced;
    }
    return ProcessSource();
}

float Random::value() {
    return source().NextValue();
}

float Random::Range(float min, float max) {
    const float value = min + (max - min) * source().NextValue();
    // The product can round past the far bound (by an ulp); the range is closed on both ends.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
    if (min == max) {
        return min;
    }
    if (max > min) {
        return source().NextInt(min, max);
    }
    // Reversed bounds: (max, min].
    const std::int64_t offset = source().NextInt(0, static_cast<int>(static_cast<std::int64_t>(min) - max));
    return static_cast<int>(min - offset);
}

void Random::InitState(std::uint32_t seed) {
    auto fresh = std::make_unique<SeededRandomSource>(seed);
    SetSource(std::move(fresh));
}

std::uint32_t Random::SeedLaunch(std::optional<std::uint32_t> seed) {
    const std::uint32_t chosen = seed ? *seed : EntropySeed();
    StartSeed() = chosen;
    InitState(chosen);
    Log::Info(Format("The random source starts from seed {0}", chosen));
    return chosen;
}

std::uint32_t Random::LaunchSeed() {
    return StartSeed();
}

std::optional<std::uint32_t> Random::ParseSeed(std::string_view text) {
    std::uint32_t seed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    if (text.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return seed;
}

void Random::SetSource(std::unique_ptr<RandomSource> source) {
    if (!source) {
        source = std::make_unique<SeededRandomSource>();
    }
    if (detail::Engine* engine = detail::CurrentEngineOrNull()) {
        engine->random = std::move(source);
        return;
    }
    ProcessOverride() = std::move(source);
}

} // namespace engine
