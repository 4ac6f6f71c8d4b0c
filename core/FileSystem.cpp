/*
 * Real POSIX versions of the FileSystem hooks. Each wrapper turns success into 0 and a failed call
 * into its errno, reading errno right after the call that set it.
 */
#include "core/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace hse {

namespace {

int ErrnoOf(int result) {
    // Only for calls whose success result is exactly 0.
    return result == 0 ? 0 : errno;
}

}  // namespace

FileSystem& FileSystem::system() {
    static FileSystem real;
    return real;
}

int FileSystem::createNew(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0 ? 0 : errno;
}

int FileSystem::write(int fd, const char* data, std::size_t size, std::size_t& written) {
    written = 0;
    // One call only; an EINTR or a short count goes back to the caller, which loops.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0)
        return errno;
    written = static_cast<std::size_t>(n);
    return 0;
}

int FileSystem::changeOwner(int fd, uid_t owner, gid_t group) {
    return ErrnoOf(::fchown(fd, owner, group));
}

int FileSystem::changeMode(int fd, mode_t mode) {
    return ErrnoOf(::fchmod(fd, mode));
}

int FileSystem::sync(int fd) {
    return ErrnoOf(::fsync(fd));
}

int FileSystem::close(int fd) {
    return ErrnoOf(::close(fd));
}

int FileSystem::rename(const std::string& from, const std::string& to) {
    // Under POSIX, std::rename replaces an existing target in one step, and the atomic save relies
    // on this.
    return ErrnoOf(std::rename(from.c_str(), to.c_str()));
}

int FileSystem::remove(const std::string& path) {
    return ErrnoOf(::unlink(path.c_str()));
}

int FileSystem::syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ErrnoOf(::fsync(fd));
    ::close(fd);
    return error;
}

}  // namespace hse
