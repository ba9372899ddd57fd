#include "engine/store/AtomicFile.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

std::string ErrorText(int error) {
    return std::strerror(error);
}

bool Fail(const std::filesystem::path& path, std::string_view step, int error) {
    Log::Error(Format("Could not write {0}: {1} failed ({2}); the previous file is kept", path.string(), step,
                      ErrorText(error)));
    return false;
}

bool WriteAll(int fd, std::string_view contents) {
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

std::string TemporaryPrefix(const std::filesystem::path& path) {
    return path.filename().string() + ".tmp";
}

// A temporary of this writer alone: a name no other writer picks, made only if it does not exist yet (so
// nothing already there, a folder or a link, is ever written through).
int OpenFreshTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = path.parent_path() / (TemporaryPrefix(path) + "-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(counter++) + "-" + std::to_string(entropy()));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

} // namespace

FileLock::FileLock(const std::filesystem::path& file, std::chrono::milliseconds patience) {
    // The lock is on the file's folder, so it leaves no file of its own behind.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Log::Error(Format("Could not open {0} to lock it: {1}", folder.string(), ErrorText(errno)));
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            Log::Error(Format("Could not lock {0}: another process holds it", folder.string()));
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    fd_ = fd;
}

FileLock::~FileLock() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

void RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = TemporaryPrefix(path);
    std::error_code error;
    std::filesystem::directory_iterator entries(path.parent_path().empty() ? "." : path.parent_path(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& entry = entries->path();
        if (!entry.filename().string().starts_with(prefix)) {
            continue;
        }
        std::error_code removeError;
        const auto status = std::filesystem::symlink_status(entry, removeError);
        if (status.type() == std::filesystem::file_type::directory) {
            // Not one of ours to empty; only an empty one goes. It no longer stands in a writer's way.
            if (!std::filesystem::remove(entry, removeError)) {
                Log::Warning(Format("Left the folder {0} beside the store in place", entry.string()));
            }
            continue;
        }
        std::filesystem::remove(entry, removeError); // a link goes itself, never its target
    }
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, WriteFault fault) {
    const FileLock lock(path);
    if (!lock.Held()) {
        return Fail(path, "taking the file's lock", EWOULDBLOCK);
    }
    std::filesystem::path temporary;
    const int fd = fault == WriteFault::FailOpen ? -1 : OpenFreshTemporary(path, temporary);
    if (fd < 0) {
        return Fail(path, "opening the temporary file", fault == WriteFault::FailOpen ? EIO : errno);
    }
    if (fault == WriteFault::CrashAfterPartialWrite) {
        // As a crash would: half the text in the temporary file, no rename, nothing cleaned up.
        WriteAll(fd, contents.substr(0, contents.size() / 2));
        ::close(fd);
        return false;
    }
    const bool written = WriteAll(fd, contents);
    const int writeError = errno;
    const bool synced = written && fault != WriteFault::FailSync && ::fsync(fd) == 0;
    const int syncError = fault == WriteFault::FailSync ? EIO : errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !synced || !closed) {
        ::unlink(temporary.c_str());
        return Fail(path, !written ? "writing" : "syncing", !written ? writeError : syncError);
    }
    if (fault == WriteFault::FailRename || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = fault == WriteFault::FailRename ? EIO : errno;
        ::unlink(temporary.c_str());
        return Fail(path, "renaming the temporary file", error);
    }
    SyncFolder(path.parent_path());
    return true;
}

} // namespace engine
