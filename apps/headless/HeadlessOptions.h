#pragma once

#include <string>

namespace headless {

struct Options {
    int frames = 600;
    float frameTime = 1.0f / 60.0f;
    std::string scene = "GDPR";
};

void PrintUsage();
// False for an unknown option or a bad value.
bool Parse(int argc, char** argv, Options& options);

} // namespace headless
