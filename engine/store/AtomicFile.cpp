#include "engine/store/AtomicFile.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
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

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, WriteFault fault) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    const int fd =
        fault == WriteFault::FailOpen
            ? -1
            : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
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
