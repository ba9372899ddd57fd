#pragma once

#include "engine/frontend/InputMapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

enum class Mode { Window, Headless, Screenshot };

// A key pressed at a frame of a scripted run: the keys go down together and come up two frames later.
struct ScriptedKey {
    std::vector<engine::frontend::Key> keys;
    bool shift = false;
    int frame = 0;
};

// A click at window pixels at a frame of a scripted run.
struct ScriptedTap {
    float x = 0;
    float y = 0;
    int frame = 0;
};

struct Options {
    Mode mode = Mode::Window;
    int frames = -1; // -1: until the game quits (window); required for the other modes
    int width = 540;
    int height = 960;
    std::string screenshot;
    std::string dataDir;
    std::optional<std::uint32_t> seed;
    bool acceptAgreement = false;
    std::string scene;
    std::vector<ScriptedTap> taps;
    std::vector<ScriptedKey> keys;
    bool help = false;
};

// Reads the command line; on a bad argument returns nothing and puts the reason in error.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error);
std::string UsageText();

// "Left", "A", "Shift+Right", "Left+Right", "Escape", ... (case does not matter).
std::optional<ScriptedKey> ParseKeyName(const std::string& name);

} // namespace desktop
