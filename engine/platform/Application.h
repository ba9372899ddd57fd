#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game asks of the device it runs on: version, platform, where its data lives, opening a web page
// and quitting.
class Application {
public:
    static std::string_view Version();
    static std::string_view Platform();

    // $BLOCKCLIMB_DATA_DIR, else $XDG_DATA_HOME/blockclimb, else ~/.local/share/blockclimb, unless a tool
    // has set one.
    static std::filesystem::path DataFolder();
    // An empty path goes back to the folder from the environment.
    static void SetDataFolder(std::filesystem::path folder);

    using Environment = std::function<std::optional<std::string>(std::string_view name)>;
    static std::filesystem::path ResolveDataFolder(const Environment& environment);

    // Opens an http or https address in the desktop's handler; any other address is refused. True when
    // the handler was started.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableURL(std::string_view url);

    // Starts the handler with an argument vector (no shell). Tests put in a recorder; null restores the
    // desktop launcher.
    using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;
    static void SetLauncher(Launcher launcher);

    // Asks the frame loop to end after the current frame, as the running app's own Quit does; the app's one
    // shutdown then runs every destroy hook.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();
};

} // namespace engine
