#include "engine/platform/Application.h"

#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace engine {
namespace {

constexpr std::string_view FolderName = "blockclimb";

struct ApplicationState {
    std::mutex mutex;
    std::filesystem::path dataFolder;
    Application::Launcher launcher;
    std::atomic<bool> quitRequested{false};
};

ApplicationState& State() {
    static ApplicationState state;
    return state;
}

std::optional<std::string> ProcessEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::string> NonEmpty(const Application::Environment& environment, std::string_view name) {
    auto value = environment(name);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::filesystem::path> HomeFolder(const Application::Environment& environment) {
    if (auto home = NonEmpty(environment, "HOME")) {
        return std::filesystem::path(*home);
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return std::filesystem::path(entry->pw_dir);
    }
    return std::nullopt;
}

// Starts xdg-open without a shell and reaps it in the background so no zombie stays behind.
bool SpawnDesktopOpener(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::Error(Format("Could not start {0}: {1}", arguments.front(), std::strerror(error)));
        return false;
    }
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The scheme of an absolute address (RFC 3986: a letter, then letters, digits, "+", "-" or "."), or none.
std::optional<std::string> SchemeOf(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    const auto scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme.front()))) {
        return std::nullopt;
    }
    const bool valid = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    if (!valid) {
        return std::nullopt;
    }
    return Lowercase(scheme);
}

} // namespace

std::string_view Application::Version() {
    return BLOCKCLIMB_VERSION;
}

std::string_view Application::Platform() {
    return "linux";
}

std::filesystem::path Application::DataFolder() {
    {
        ApplicationState& state = State();
        std::lock_guard lock(state.mutex);
        if (!state.dataFolder.empty()) {
            return state.dataFolder;
        }
    }
    return ResolveDataFolder(ProcessEnvironment);
}

void Application::SetDataFolder(std::filesystem::path folder) {
    ApplicationState& state = State();
    std::lock_guard lock(state.mutex);
    state.dataFolder = std::move(folder);
}

std::filesystem::path Application::ResolveDataFolder(const Environment& environment) {
    if (auto folder = NonEmpty(environment, "BLOCKCLIMB_DATA_DIR")) {
        return std::filesystem::path(*folder);
    }
    // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
    if (auto dataHome = NonEmpty(environment, "XDG_DATA_HOME"); dataHome && dataHome->front() == '/') {
        return std::filesystem::path(*dataHome) / FolderName;
    }
    if (auto home = HomeFolder(environment)) {
        return *home / ".local" / "share" / FolderName;
    }
    Log::Warning("No home folder is known; the game keeps its data in the current folder");
    return std::filesystem::path(std::string(FolderName) + "-data");
}

bool Application::IsOpenableURL(std::string_view url) {
    const auto scheme = SchemeOf(url);
    // Only web addresses leave the game: a file address would hand a local path to whatever opens it.
    return scheme && (*scheme == "http" || *scheme == "https");
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableURL(url)) {
        Log::Warning(Format("Refused to open \"{0}\": only http and https addresses are opened", url));
        return false;
    }
    Launcher launcher;
    {
        ApplicationState& state = State();
        std::lock_guard lock(state.mutex);
        launcher = state.launcher;
    }
    const std::vector<std::string> arguments{"xdg-open", std::string(url)};
    return launcher ? launcher(arguments) : SpawnDesktopOpener(arguments);
}

void Application::SetLauncher(Launcher launcher) {
    ApplicationState& state = State();
    std::lock_guard lock(state.mutex);
    state.launcher = std::move(launcher);
}

void Application::Quit() {
    State().quitRequested = true;
    // The running app ends its frame loop the same way as for its own quit; its shutdown runs the destroy
    // hooks, so whatever they save is written.
    if (App* app = App::Current()) {
        app->Quit();
    }
}

bool Application::QuitRequested() {
    return State().quitRequested;
}

void Application::ClearQuitRequest() {
    State().quitRequested = false;
}

} // namespace engine
