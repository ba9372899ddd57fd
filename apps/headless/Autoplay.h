#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace headless {

// One scripted gesture of a touches file: "FRAME tap left", "FRAME hold FRAMES right", "FRAME swipe down".
struct ScriptedTouch {
    enum class Kind { Tap, Hold, Swipe };
    enum class Way { Left, Right, Down };
    int frame = 0;
    Kind kind = Kind::Tap;
    int holdFrames = 0;
    Way way = Way::Left;
};

struct AutoplayOptions {
    std::uint32_t seed = 0;
    int world = 1;
    int frames = 0;
    std::optional<std::string> touchesPath;
    bool revive = true;
    // Plays a new profile's first run on the tutorial map instead of a finished profile's world.
    bool firstRun = false;
};

struct AutoplayResult {
    std::uint32_t seed = 0;
    int world = 0;
    int frames = 0;
    int spawnRow = 0;
    int highestRow = 0;
    int finalRow = 0;
    int deaths = 0;
    std::uint32_t coins = 0;
    int taps = 0;
    std::string state = "alive";

    // One line of JSON with the fields in this order.
    std::string Json() const;
};

// Whether the command line asks for an autoplay run.
bool WantsAutoplay(int argc, char** argv);
void PrintAutoplayUsage();
// False (with the reason) for anything but a complete, valid autoplay command line.
bool ParseAutoplay(int argc, char** argv, AutoplayOptions& options, std::string& error);
// Reads a touches file; false (with the reason and line) for a file that cannot be read or a bad line.
bool ReadTouches(const std::string& path, std::vector<ScriptedTouch>& touches, std::string& error);

// A gameplay run driven by the default policy or a script: Boot builds the scene and the world and starts
// the round; each Step plays one frame of 1/60 s.
class Autoplay {
public:
    Autoplay(AutoplayOptions options, std::vector<ScriptedTouch> script);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // False when the scene or the player could not be made.
    bool Boot();
    void Step();
    // The run reached its frame count, a portal, or a death that is not revived.
    bool Finished() const;
    AutoplayResult Result() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole tool: parse, boot, run, print the line. Returns the exit status.
int RunAutoplay(int argc, char** argv);

} // namespace headless
