#pragma once

#include <cstdint>
#include <memory>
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
    explicit SeededRandomSource(std::uint32_t seed = 0x2545F491u);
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
    // Replaces the source (null restores a freshly seeded default one).
    static void SetSource(std::unique_ptr<RandomSource> source);
    static RandomSource& source();
};

} // namespace engine
