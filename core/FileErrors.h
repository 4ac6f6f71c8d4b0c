#pragma once

#include <string>

namespace hse {

// The editor's file-error numbers (the overflow error, 6, is ERR_OVERFLOW in NumberText.h).
inline constexpr int ERR_OUT_OF_MEMORY = 7;
inline constexpr int ERR_INDEX_OUT_OF_RANGE = 9;
inline constexpr int ERR_FILE_NOT_FOUND = 53;
inline constexpr int ERR_IO = 57;
inline constexpr int ERR_DISK_FULL = 61;
inline constexpr int ERR_PAST_END = 62;
inline constexpr int ERR_BAD_FILE_NAME = 64;
inline constexpr int ERR_TOO_MANY_FILES = 67;
inline constexpr int ERR_DEVICE_UNAVAILABLE = 68;
inline constexpr int ERR_PERMISSION_DENIED = 70;
inline constexpr int ERR_PATH_ACCESS = 75;
inline constexpr int ERR_PATH_NOT_FOUND = 76;
inline constexpr int ERR_BAD_FILE_FORMAT = 321;

// Maps an errno value from an operation on path to the editor's error number: ENOENT 53, or
// 76 when the folder of path does not exist; ENOTDIR and ELOOP 76; ENXIO, ENODEV, ENOMEDIUM 68;
// EACCES, EPERM 70; EROFS, EISDIR 75; ENOSPC, EDQUOT, EFBIG 61; EIO 57; EMFILE, ENFILE 67;
// ENAMETOOLONG, EILSEQ 64; ENOMEM 7; any other value (EBUSY, ETXTBSY, ...) 75.
int FileErrorNumber(int errnoValue, const std::string& path);

}  // namespace hse
