#include "engine/store/AsideFile.h"

#include "engine/platform/SystemClock.h"
#include "engine/store/AtomicFile.h"

#include <string>
#include <system_error>

namespace engine {

std::filesystem::path FreeAsideName(const std::filesystem::path& folder, std::string_view prefix,
                                    std::string_view extension) {
    const std::string stem = (folder / prefix).string() + std::to_string(SystemClock::UnixSeconds());
    std::filesystem::path target = stem + std::string(extension);
    std::error_code error;
    for (int n = 1; std::filesystem::exists(target, error); ++n) {
        target = stem + "-" + std::to_string(n) + std::string(extension);
    }
    return target;
}

std::optional<std::filesystem::path> KeepTextAside(const std::filesystem::path& folder,
                                                   std::string_view prefix, std::string_view extension,
                                                   std::string_view text) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path target = FreeAsideName(folder, prefix, extension);
    if (!WriteFileAtomically(target, text)) {
        return std::nullopt;
    }
    return target;
}

} // namespace engine
