#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "core/FileSystem.h"

namespace hse {

// Replaces a file so that a crash, a kill or a full disk at any moment leaves either the old
// file or the new one, never a mix: the bytes go to a new file beside the old one, which is
// flushed to the disk and only then renamed over the old one, after which the folder is
// flushed too. The new file keeps the old one's permissions (and owner, where the process may
// set it). A path that is a symbolic link replaces the file the link points to and keeps the
// link. Before the rename every failure leaves the old file as it was, and the new file is
// removed again. Error numbers are the editor's file-error numbers (FileErrors.h).
class AtomicFile {
public:
    explicit AtomicFile(std::string path, FileSystem& fs = FileSystem::system());

    // Resolves links and checks that the file may be replaced: an existing file must be a
    // regular file that this process may open for writing; a new file needs an existing
    // folder. Returns 0 or an error number. Nothing is created or changed.
    int open();

    // Writes bytes as the file's whole new content. Call only after open() returned 0.
    // Returns 0 or the error number of the first step that failed.
    int commit(std::string_view bytes);

    // True once the new file has taken the old one's place (also when only the flush of the
    // folder failed afterwards).
    bool replaced() const { return replaced_; }

    // The file that is replaced: the path with every symbolic link followed.
    const std::string& target() const { return target_; }

private:
    std::string path_;
    FileSystem& fs_;
    std::string target_;
    bool exists_ = false;
    struct stat old_ {};
    bool replaced_ = false;
};

// open() and commit() in one call: 0 or an error number.
int WriteFileAtomically(const std::string& path, std::string_view bytes,
                        FileSystem& fs = FileSystem::system());

}  // namespace hse
