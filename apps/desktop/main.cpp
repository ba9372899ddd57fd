/*
 * Turns the command line into options, hands them to the run function for the chosen mode and
 * exits with the code it returns. A bad command line prints its error and the usage to stderr and
 * gives 2, while help goes to stdout and gives 0. SDL_Quit follows whichever mode ran.
 */
#include "Options.h"
#include "Runner.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const std::optional<desktop::Options> options = desktop::ParseOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "blockclimb: %s\n%s", error.c_str(), desktop::UsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(desktop::UsageText().c_str(), stdout);
        return 0;
    }
    engine::Log::Info("blockclimb " BLOCKCLIMB_VERSION);
    int code = 0;
    switch (options->mode) {
    case desktop::Mode::Window:
        code = desktop::RunWindow(*options);
        break;
    case desktop::Mode::Screenshot:
        code = desktop::RunScreenshot(*options);
        break;
    case desktop::Mode::Headless:
        code = desktop::RunHeadless(*options);
        break;
    }
    SDL_Quit();
    return code;
}
