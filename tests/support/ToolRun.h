#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace support {

struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs one of the project's programs from the build's apps folder and collects what it prints. The
// arguments come from the tests themselves, never from outside input.
inline ToolRun RunTool(const std::string& program, const std::string& arguments, bool withErrors) {
    const std::string command = std::string(BLOCKCLIMB_APPS_DIR) + "/" + program + " " + arguments +
                                (withErrors ? " 2>&1" : " 2>/dev/null");
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 65536> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.out.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace support
