#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

namespace engine {

// Points at which a write can be cut short, so tests can show that the previous file survives a crash, a
// full disk or a failed rename.
enum class WriteFault { None, FailOpen, CrashAfterPartialWrite, FailSync, FailRename };

// An advisory lock on a file's folder, so that processes writing files there take turns. It is released
// when it goes, or by the system when its process dies. Two locks of one folder in one process exclude each
// other too, so never nest them.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file,
                      std::chrono::milliseconds patience = std::chrono::milliseconds(5000));
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when another process kept it past the patience, or the lock file could not be made.
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Replaces the file at path with contents without ever leaving it half written: under the file's lock, the
// text goes to a temporary file of its own (a fresh name, made exclusively) in the same folder, is flushed
// and synced, then renamed over the old file, and the folder is synced. On failure the old file is
// untouched and an error is logged.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         WriteFault fault = WriteFault::None);

// Removes temporaries that writers of the file left behind when they died ("<file>.tmp…"). Call it with
// the file's lock held, so no live writer's temporary is taken.
void RemoveStaleTemporaries(const std::filesystem::path& path);

} // namespace engine
