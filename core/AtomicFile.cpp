#include "core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <utility>

#include "core/FileErrors.h"

namespace hse {

namespace {

// More links than this in a row is a loop, as the kernel counts it.
constexpr int MAX_LINKS = 40;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links until a path that is not one (or does not exist). Returns 0 or an
// errno value.
int FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode))
            return 0;
        if (hops == MAX_LINKS)
            return ELOOP;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0)
            return errno;
        link.resize(static_cast<std::size_t>(n));
        target = (!link.empty() && link[0] == '/') ? link : FolderOf(target) + "/" + link;
    }
}

// A name for the new file beside the target; the random part keeps concurrent saves apart.
std::string TemporaryName(const std::string& target) {
    thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix(8, '0');
    for (char& c : suffix)
        c = DIGITS[rng() % (sizeof(DIGITS) - 1)];
    // The name stays within a folder entry's 255 bytes whatever the target is called.
    return FolderOf(target) + "/." + NameOf(target).substr(0, 200) + "." + suffix + ".tmp";
}

}  // namespace

AtomicFile::AtomicFile(std::string path, FileSystem& fs) : path_(std::move(path)), fs_(fs) {}

int AtomicFile::open() {
    if (path_.empty())
        return FileErrorNumber(ENOENT, path_);
    if (const int error = FollowLinks(path_, target_))
        return FileErrorNumber(error, path_);
    exists_ = ::stat(target_.c_str(), &old_) == 0;
    if (!exists_)
        return 0;  // a missing folder shows when the new file is created
    // The old file must be one this process could write in place: a read-only file stays
    // read-only, and anything but a regular file (a folder, a device, a FIFO) is refused.
    // O_NONBLOCK keeps a FIFO from blocking the open.
    const int fd = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileErrorNumber(errno, target_);
    const bool regular = ::fstat(fd, &old_) == 0 && S_ISREG(old_.st_mode);
    ::close(fd);
    return regular ? 0 : ERR_PATH_ACCESS;
}

int AtomicFile::commit(std::string_view bytes) {
    std::string temporary;
    int fd = -1;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        temporary = TemporaryName(target_);
        error = fs_.createNew(temporary, fd);
    }
    if (error)
        return FileErrorNumber(error, target_);

    const auto fail = [&](int errnoValue, bool open) {
        if (open)
            fs_.close(fd);
        fs_.remove(temporary);
        return FileErrorNumber(errnoValue, target_);
    };

    if (exists_) {
        // Owner first: changing it clears the set-user-ID and set-group-ID bits. Only a
        // privileged process can give a file away, so a refusal here is no failure.
        if (old_.st_uid != ::geteuid() || old_.st_gid != ::getegid())
            fs_.changeOwner(fd, old_.st_uid, old_.st_gid);
        if (const int e = fs_.changeMode(fd, old_.st_mode & 07777))
            return fail(e, true);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t n = 0;
        const int e = fs_.write(fd, bytes.data() + done, bytes.size() - done, n);
        if (e == EINTR)
            continue;
        if (e)
            return fail(e, true);
        if (n == 0)
            return fail(EIO, true);
        done += n;
    }
    if (const int e = fs_.sync(fd))
        return fail(e, true);
    if (const int e = fs_.close(fd))
        return fail(e, false);
    if (const int e = fs_.rename(temporary, target_))
        return fail(e, false);
    replaced_ = true;
    // Some file systems cannot flush a folder (EINVAL); their renames are as durable as
    // they get.
    if (const int e = fs_.syncFolder(FolderOf(target_)); e && e != EINVAL)
        return FileErrorNumber(e, target_);
    return 0;
}

int WriteFileAtomically(const std::string& path, std::string_view bytes, FileSystem& fs) {
    AtomicFile file(path, fs);
    if (const int error = file.open())
        return error;
    return file.commit(bytes);
}

}  // namespace hse
