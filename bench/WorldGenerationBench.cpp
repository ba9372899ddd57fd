#include "game/framework/SeededRandom.h"
#include "game/world/WorldGeneration.h"

#include <benchmark/benchmark.h>

namespace {

game::GenerationContext ContextFor(int world, game::SeededRandom& random) {
    game::GenerationContext context;
    context.World = world;
    context.Random = &random;
    return context;
}

// One home map per iteration, consecutive seeds.
void HomeMap(benchmark::State& state) {
    const int world = static_cast<int>(state.range(0));
    std::int64_t seed = 1;
    for (auto _ : state) {
        game::SeededRandom random(seed++);
        game::WorldGeneration generation(ContextFor(world, random));
        game::Map home;
        generation.GenerateHomeMap(home);
        benchmark::DoNotOptimize(home.Grid.Width());
    }
}
BENCHMARK(HomeMap)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

// A complete world: the home map with every pass and its ten secret rooms.
void CompleteWorld(benchmark::State& state) {
    const int world = static_cast<int>(state.range(0));
    std::int64_t seed = 1;
    for (auto _ : state) {
        game::SeededRandom random(seed++);
        game::WorldGeneration generation(ContextFor(world, random));
        game::Map home;
        std::vector<game::Map> rooms;
        generation.GenerateWorld(home, rooms);
        benchmark::DoNotOptimize(rooms.size());
    }
}
BENCHMARK(CompleteWorld)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

} // namespace
