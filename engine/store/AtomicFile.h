#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Points at which a write can be cut short, so tests can show that the previous file survives a crash, a
// full disk or a failed rename.
enum class WriteFault { None, FailOpen, CrashAfterPartialWrite, FailSync, FailRename };

// Replaces the file at path with contents without ever leaving it half written: the text goes to a
// temporary file in the same folder, is flushed and synced, then renamed over the old file, and the folder
// is synced. On failure the old file is untouched and an error is logged.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         WriteFault fault = WriteFault::None);

} // namespace engine
