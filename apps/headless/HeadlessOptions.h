#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace headless {

struct Options {
    int frames = 600;
    float frameTime = 1.0f / 60.0f;
    std::string scene = "GDPR";
    // Presses the agreement screen's accept button after the first frame, as a first launch's player does.
    bool acceptAgreement = false;
    // None: the launch is seeded from the system's entropy.
    std::optional<std::uint32_t> seed;
};

void PrintUsage();
// False for an unknown option or a bad value.
bool Parse(int argc, char** argv, Options& options);

} // namespace headless
