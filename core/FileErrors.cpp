/*
 * Maps errno values to the editor's error numbers. Only ENOENT looks at the disk, to tell a
 * missing file from a missing folder.
 */
#include "core/FileErrors.h"

#include <sys/stat.h>

#include <cerrno>

namespace hse {

namespace {

bool FolderExists(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // The folder is the text before the last slash, "." when there is no slash, and "/" for a name
    // right under the root; "a/b" gives "a".
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : path.substr(0, slash);
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int FileErrorNumber(int errnoValue, const std::string& path) {
    switch (errnoValue) {
        case ENOENT:
            // "/tmp/x.hsp" gives 53 when /tmp exists, and 76 when it does not.
            return FolderExists(path) ? ERR_FILE_NOT_FOUND : ERR_PATH_NOT_FOUND;
        case ENOTDIR:
        case ELOOP:
            return ERR_PATH_NOT_FOUND;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return ERR_DEVICE_UNAVAILABLE;
        case EACCES:
        case EPERM:
            return ERR_PERMISSION_DENIED;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ERR_DISK_FULL;
        case EIO:
            return ERR_IO;
        case EMFILE:
        case ENFILE:
            return ERR_TOO_MANY_FILES;
        case ENAMETOOLONG:
        case EILSEQ:
            return ERR_BAD_FILE_NAME;
        case ENOMEM:
            return ERR_OUT_OF_MEMORY;
        default:  // EROFS, EISDIR and anything unforeseen
            return ERR_PATH_ACCESS;
    }
}

}  // namespace hse
