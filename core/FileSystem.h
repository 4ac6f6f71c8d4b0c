#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace hse {

// The file-system calls an atomic save makes, one virtual function each, so that a test can
// make any of them fail. The base class makes the real POSIX calls; each function returns 0
// or the errno value of the failure.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The process-wide instance that makes the real calls.
    static FileSystem& system();

    // Creates path, which must not exist, for writing (mode 0666 less the umask).
    virtual int createNew(const std::string& path, int& fd);
    // One write call: may write fewer than size bytes; written says how many it did.
    virtual int write(int fd, const char* data, std::size_t size, std::size_t& written);
    virtual int changeOwner(int fd, uid_t owner, gid_t group);
    virtual int changeMode(int fd, mode_t mode);
    // Flushes the file's data and metadata to the disk.
    virtual int sync(int fd);
    virtual int close(int fd);
    virtual int rename(const std::string& from, const std::string& to);
    virtual int remove(const std::string& path);
    // Flushes the folder's entries, so a rename inside it lasts through a power cut.
    virtual int syncFolder(const std::string& folder);
};

}  // namespace hse
