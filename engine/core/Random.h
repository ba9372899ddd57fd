#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Where the engine's cosmetic draws come from. Tests replace it with a scripted source.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A float in [0, 1], both ends included.
    virtual float NextValue() = 0;
    // An int in [min, max) for max > min.
    virtual int NextInt(int min, int max);
};

// The default source: a small seeded generator with the same results on every standard library.
class SeededRandomSource final : public RandomSource {
public:
    static constexpr std::uint32_t DefaultSeed = 0x2545F491u;
    explicit SeededRandomSource(std::uint32_t seed = DefaultSeed);
    void Seed(std::uint32_t seed);
    std::uint32_t NextUInt32();
    float NextValue() override;
    int NextInt(int min, int max) override;

private:
    std::uint64_t state_ = 0;
};

// Plays back fixed values, cycling when it runs out: values for NextValue (clamped to [0, 1]) and, when
// given, ints for NextInt (clamped into [min, max)); without ints, NextInt maps the next value.
class ScriptedRandomSource final : public RandomSource {
public:
    explicit ScriptedRandomSource(std::vector<float> values, std::vector<int> ints = {});
    float NextValue() override;
    int NextInt(int min, int max) override;

private:
    std::vector<float> values_;
    std::vector<int> ints_;
    std::size_t nextValue_ = 0;
    std::size_t nextInt_ = 0;
};

// The engine's cosmetic random source (effects, shuffles of a new profile's missions). It is separate
// from the game's seeded generator. Each app has its own; without an app a process-wide one serves.
class Random {
public:
    // [0, 1], both ends included.
    static float value();
    // [min, max], both ends included.
    static float Range(float min, float max);
    // [min, max): never max unless min == max (then min). With max < min the result lies in (max, min].
    static int Range(int min, int max);

    static void InitState(std::uint32_t seed);

    // A program's start: seeds the source in use and that of every app made later with the given seed (a
    // reproducible run), or else from the operating system's entropy so that launches differ. Returns the
    // seed, which a later run can be given to replay this one.
    static std::uint32_t SeedLaunch(std::optional<std::uint32_t> seed);
    static std::uint32_t SeedFromEntropy() { return SeedLaunch(std::nullopt); }
    // The seed a new app's source starts from: the built-in one until a program seeds its launch.
    static std::uint32_t LaunchSeed();
    // A seed as given on a command line: a decimal in [0, 2^32); none for anything else.
    static std::optional<std::uint32_t> ParseSeed(std::string_view text);
    // Replaces the source (null restores a freshly seeded default one).
    static void SetSource(std::unique_ptr<RandomSource> source);
    static RandomSource& source();
};

} // namespace engine
