// Prints one generated world, or times the generation of many.
#include "apps/worldgen/WorldPrinter.h"
#include "engine/core/Log.h"
#include "game/framework/SeededRandom.h"
#include "game/world/WorldGeneration.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Usage =
    "usage: blockclimb-worldgen --seed N --world W [--height H] [--environment Desert|Forest|Underground] "
    "[--treasure NAME]... [--critter NAME]... [--tutorial] [--format text|json] [--bench N]";

struct Options {
    std::int64_t seed = 0;
    game::GenerationContext context;
    bool tutorial = false;
    bool json = false;
    int bench = 0;
};

template <class T> std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    bool haveSeed = false;
    bool haveWorld = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--tutorial") {
            options.tutorial = true;
            continue;
        }
        if (i + 1 >= argc) {
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        if (flag == "--seed") {
            const auto seed = ParseNumber<std::int64_t>(value);
            if (!seed || *seed < 0) {
                return std::nullopt;
            }
            options.seed = *seed;
            haveSeed = true;
        } else if (flag == "--world") {
            const auto world = ParseNumber<int>(value);
            if (!world || *world < 1) {
                return std::nullopt;
            }
            options.context.World = *world;
            haveWorld = true;
        } else if (flag == "--height") {
            const auto height = ParseNumber<std::uint32_t>(value);
            if (!height) {
                return std::nullopt;
            }
            options.context.RunHeight = *height;
        } else if (flag == "--environment") {
            const auto environment = game::ParseEnvironment(value);
            if (!environment || *environment == game::Environment::Secret) {
                return std::nullopt;
            }
            options.context.Environment = *environment;
        } else if (flag == "--treasure") {
            const auto treasure = game::ParseTreasure(value);
            if (!treasure) {
                return std::nullopt;
            }
            options.context.Give(*treasure);
        } else if (flag == "--critter") {
            const auto critter = game::ParseCritter(value);
            if (!critter || *critter == game::Critter::None) {
                return std::nullopt;
            }
            if (*critter == game::Critter::Zudododed) {
                options.context.ZudododedEquipped = true;
            }
        } else if (flag == "--format") {
            if (value != "text" && value != "json") {
                return std::nullopt;
            }
            options.json = value == "json";
        } else if (flag == "--bench") {
            const auto count = ParseNumber<int>(value);
            if (!count || *count < 1) {
                return std::nullopt;
            }
            options.bench = *count;
        } else {
            return std::nullopt;
        }
    }
    if (!haveSeed || !haveWorld) {
        return std::nullopt;
    }
    return options;
}

int RunBench(const Options& options) {
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(options.bench));
    for (int i = 0; i < options.bench; ++i) {
        game::SeededRandom random(options.seed + i);
        game::GenerationContext context = options.context;
        context.Random = &random;
        const auto start = std::chrono::steady_clock::now();
        game::WorldGeneration generation(context);
        game::Map home;
        std::vector<game::Map> rooms;
        generation.GenerateWorld(home, rooms);
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        micros.push_back(spent.count());
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::printf("generated %d worlds: median %.0f us, min %.0f us, max %.0f us\n", options.bench, median,
                sorted.front(), sorted.back());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << Usage << '\n';
        return 2;
    }
    engine::Log::SetMinimumStderrLevel(engine::LogLevel::Warning);
    if (options->bench > 0) {
        return RunBench(*options);
    }
    game::SeededRandom random(options->seed);
    game::GenerationContext context = options->context;
    context.Random = &random;
    worldgen::PrintedWorld printed;
    printed.seed = options->seed;
    printed.context = context;
    if (options->tutorial) {
        worldgen::BuildTutorial(printed, random);
    } else {
        game::WorldGeneration generation(context);
        generation.GenerateWorld(printed.home, printed.rooms);
        printed.portalY = game::WorldGeneration::PortalY();
    }
    std::cout << (options->json ? worldgen::ToJson(printed) : worldgen::ToText(printed));
    return 0;
}
