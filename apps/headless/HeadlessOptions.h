#pragma once

#include <string>

namespace headless {

struct Options {
    int frames = 600;
    float frameTime = 1.0f / 60.0f;
    std::string scene = "GDPR";
    // Presses the agreement screen's accept button after the first frame, as a first launch's player does.
    bool acceptAgreement = false;
};

void PrintUsage();
// False for an unknown option or a bad value.
bool Parse(int argc, char** argv, Options& options);

} // namespace headless
