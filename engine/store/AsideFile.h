#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// Where a file is kept aside so that nothing replaces it: "<prefix><unix time><extension>" in folder, or,
// when that name is taken, "<prefix><unix time>-<n><extension>" with the first free n.
std::filesystem::path FreeAsideName(const std::filesystem::path& folder, std::string_view prefix,
                                    std::string_view extension);

// Writes text atomically under a free aside name (the folder is made when missing); the path, or none when
// it could not be written.
std::optional<std::filesystem::path> KeepTextAside(const std::filesystem::path& folder,
                                                   std::string_view prefix, std::string_view extension,
                                                   std::string_view text);

} // namespace engine
