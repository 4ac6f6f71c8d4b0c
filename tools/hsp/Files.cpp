#include "Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hse::cli {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so that a failure of the close itself (a full disk on NFS) is seen.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::string SystemMessage(int error) {
    return std::strerror(error);
}

// Reads from fd into bytes until the end or until bytes holds `limit` bytes. Returns 0 or an
// errno value.
int ReadUpTo(int fd, std::size_t limit, std::string& bytes) {
    constexpr std::size_t CHUNK = 64 * 1024;
    while (bytes.size() < limit) {
        const std::size_t want = std::min(CHUNK, limit - bytes.size());
        const std::size_t at = bytes.size();
        bytes.resize(at + want);
        const ssize_t n = ::read(fd, bytes.data() + at, want);
        if (n < 0) {
            bytes.resize(at);
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.resize(at + std::size_t(n));
        if (n == 0)
            break;
    }
    return 0;
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return 0;
}

}  // namespace

std::string ByteCount(std::size_t bytes) {
    std::string text = std::to_string(bytes) + " bytes";
    if (bytes >= (std::size_t(1) << 20) && bytes % (std::size_t(1) << 20) == 0)
        text += " (" + std::to_string(bytes >> 20) + " MiB)";
    return text;
}

std::string ReadStandardInput(std::size_t most, Excess excess, std::string& bytes) {
    bytes.clear();
    // One byte more than allowed tells a refused excess from input of exactly the limit.
    const std::size_t limit = excess == Excess::Refused ? most + 1 : most;
    if (const int error = ReadUpTo(STDIN_FILENO, limit, bytes))
        return SystemMessage(error);
    if (bytes.size() > most) {
        bytes.clear();
        return "standard input holds more than the " + ByteCount(most) + " an import reads";
    }
    return {};
}

std::string ReadRegularFile(const std::string& path, std::size_t most, std::string& bytes) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO must not wait for a writer before it can be refused.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return SystemMessage(errno);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return SystemMessage(errno);
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    if (std::size_t(st.st_size) > most)
        return "the file holds " + std::to_string(st.st_size) + " bytes, more than the " +
               ByteCount(most) + " an import reads";
    // The file may grow while it is read: one byte past the limit is enough to see that.
    bytes.reserve(std::size_t(st.st_size));
    if (const int error = ReadUpTo(file.get(), most + 1, bytes)) {
        bytes.clear();
        return SystemMessage(error);
    }
    if (bytes.size() > most) {
        bytes.clear();
        return "the file holds more than the " + ByteCount(most) + " an import reads";
    }
    return {};
}

std::string WriteOutput(const std::string& path, std::string_view bytes) {
    if (path == "-") {
        const int error = WriteAll(STDOUT_FILENO, bytes);
        return error ? SystemMessage(error) : std::string();
    }
    // Opening a FIFO for writing without O_NONBLOCK waits until some program opens it for
    // reading, which may be never; with it, the open fails at once (ENXIO) when none has.
    Descriptor file(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        if (errno == ENXIO)
            return "cannot be written: no program is reading this FIFO";
        return "cannot be written: " + SystemMessage(errno);
    }
    // Once a reader is there, writes wait for it as they do on any pipe.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return "cannot be written: " + SystemMessage(errno);
    if (const int error = WriteAll(file.get(), bytes))
        return "cannot be written: " + SystemMessage(error);
    if (file.close() != 0)
        return "cannot be written: " + SystemMessage(errno);
    return {};
}

}  // namespace hse::cli
