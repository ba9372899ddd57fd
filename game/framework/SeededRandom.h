#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace game {

// One step of a seeded sequence: a double in [0, 1).
class RandomDoubleSource {
public:
    virtual ~RandomDoubleSource() = default;
    virtual double NextUnit() = 0;
};

// The standard fixes the output of the 64-bit Mersenne twister, so a seed gives the same doubles on every
// platform; the top 53 bits become the double.
class MersenneDoubleSource final : public RandomDoubleSource {
public:
    explicit MersenneDoubleSource(std::uint64_t seed) : engine_(seed) {}
    double NextUnit() override;

private:
    std::mt19937_64 engine_;
};

// Hands out given doubles in order, so a test can steer each draw; running out is a test error.
class ScriptedDoubleSource final : public RandomDoubleSource {
public:
    explicit ScriptedDoubleSource(std::vector<double> values);
    double NextUnit() override;

private:
    std::vector<double> values_;
    std::size_t next_ = 0;
};

// The game's seeded generator. Each operation below makes exactly the draws it names, because every later
// draw of a world depends on how many came before.
class SeededRandom {
public:
    // Seeded from the clock.
    SeededRandom();
    explicit SeededRandom(std::int64_t seed);
    explicit SeededRandom(std::unique_ptr<RandomDoubleSource> source);

    // An int in [0, 2147483647); one draw.
    int Next();
    // An int in [0, max); one draw, also for max 0; a negative max throws std::invalid_argument.
    int Next(int max);
    // An int in [min, max); when max - min is 0 or 1 it returns min without a draw; max below min throws.
    int Next(int min, int max);
    // A double in [0, 1); one draw.
    double NextDouble();

    // How many draws this generator has made.
    std::uint64_t Draws() const { return draws_; }

    // A scripted generator over the given doubles, for tests.
    static SeededRandom Scripted(std::vector<double> values);

private:
    double Draw();

    std::unique_ptr<RandomDoubleSource> source_;
    std::uint64_t draws_ = 0;
};

} // namespace game
