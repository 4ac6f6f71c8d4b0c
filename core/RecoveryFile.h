#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "core/FileSystem.h"
#include "core/HotSpotTable.h"

namespace hse {

// Unsaved work kept beside the editor so that a crash, a kill or a power cut loses none of
// it: the whole document as it is in memory, the path it belongs to and when it was written.
struct RecoverySnapshot {
    // Hotspots, area, image path and the reserved header word, exactly as in memory (no
    // field is cut or clamped to what a hotspot file holds).
    HotSpotDocument Document;
    // The document's own file ("Unknown.hsp" for one never saved).
    std::string FilePath;
    std::chrono::system_clock::time_point SavedAt;
};

// The bytes of a recovery file: the signature "HSE-RCV1", the length and CRC-32 of the
// content, then the content (little-endian): the time in milliseconds since 1970 (64 bits),
// the file path, AreaWidth and AreaHeight (32 bits), HeaderReserved (16), the image path, the
// number of hotspots (32) and each hotspot: name, ID, priority, enabled, point count (16 bits
// each) and its points as X and Y (32 bits each). Texts are a 32-bit byte count and UTF-8.
std::string RecoveryFileBytes(const RecoverySnapshot& snapshot);

// Reads RecoveryFileBytes back. Returns 0, or ERR_BAD_FILE_FORMAT for bytes that are not a
// whole, undamaged recovery file (out is then left as it was). The document read is Modified.
int ParseRecoveryFile(std::string_view bytes, RecoverySnapshot& out);

// Writes the snapshot to path with the atomic, flushed writer of saves (AtomicFile.h), so a
// crash while writing leaves the previous recovery file. The snapshot is taken by value, so a
// caller can hand a copy to a background thread and go on editing. Returns 0 or an error
// number.
int WriteRecoveryFile(const std::string& path, RecoverySnapshot snapshot,
                      FileSystem& fs = FileSystem::system());

// Reads a recovery file: 0, a file-system error number, or ERR_BAD_FILE_FORMAT for a file that
// is damaged or not a recovery file. Only a regular file is read.
int ReadRecoveryFile(const std::string& path, RecoverySnapshot& out);

}  // namespace hse
