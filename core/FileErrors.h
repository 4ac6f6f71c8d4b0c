#pragma once

#include <string>

namespace hse {

// The editor's file-error numbers.
inline constexpr int ERR_INDEX_OUT_OF_RANGE = 9;
inline constexpr int ERR_FILE_NOT_FOUND = 53;
inline constexpr int ERR_IO = 57;
inline constexpr int ERR_DISK_FULL = 61;
inline constexpr int ERR_PAST_END = 62;
inline constexpr int ERR_TOO_MANY_FILES = 67;
inline constexpr int ERR_DEVICE_UNAVAILABLE = 68;
inline constexpr int ERR_PERMISSION_DENIED = 70;
inline constexpr int ERR_PATH_ACCESS = 75;
inline constexpr int ERR_PATH_NOT_FOUND = 76;

// Maps an errno value from an operation on path to the editor's error number. ENOENT gives
// ERR_PATH_NOT_FOUND when the folder of path does not exist, ERR_FILE_NOT_FOUND otherwise.
int FileErrorNumber(int errnoValue, const std::string& path);

}  // namespace hse
