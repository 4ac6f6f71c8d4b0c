#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileSystem.h"
#include "core/HotSpotTable.h"

namespace hse {

// Reading and writing hotspot files (".HSP"): a 271-byte header ("IQVH001", count, reserved,
// height, width, 256-byte image path) and one record per hotspot (32-byte name, ID, priority,
// enabled, point count N, N points of X and Y), all integers 16-bit signed little-endian.

// What a save did. errors holds the error number of every failed step, in order; a save that
// could not open the file stops there with that one error. written is true when the new
// content took the old file's place (fields clamped after an overflow still count as
// written).
struct SaveOutcome {
    std::vector<int> errors;
    bool written = false;
};

// The bytes a save writes for doc, with HeaderReserved and the area as they are. A field
// whose 16-bit conversion fails adds ERR_OVERFLOW to errors and is written clamped, so the
// layout of every later field stays intact; likewise a NumPoints outside 0..101 adds
// ERR_INDEX_OUT_OF_RANGE and is written clamped, and a table of more than 32767 entries adds
// ERR_OVERFLOW and only its first 32767 are written.
std::string HotSpotFileBytes(const HotSpotDocument& doc, std::vector<int>& errors);

// Writes doc to path as the file's whole content, atomically and durably (AtomicFile.h): the
// bytes go to a new file in the same folder, which is flushed and then renamed over the old
// one, keeping its permissions; a symbolic link keeps pointing to the replaced file. Sets
// HeaderReserved to 0 and AreaWidth/AreaHeight to the rounded picture size first, then writes
// HotSpotFileBytes (with its conversion errors). Only a regular file that this process may
// write is replaced (a folder, device or FIFO gives ERR_PATH_ACCESS, or the error of opening
// it for writing). When a file-system step fails, its error number is reported and the old
// file is left byte for byte as it was, with no new file beside it. Modified is cleared only
// when nothing failed. fs makes the file-system calls; tests pass one that fails.
SaveOutcome SaveHotSpotFile(HotSpotDocument& doc, const std::string& path, double pictureWidth,
                            double pictureHeight, FileSystem& fs = FileSystem::system());

// The message a save shows for an error number.
std::string SaveErrorMessage(int errorNumber);

// Replaces the table and header fields of doc with the content of the file. Returns 0 or an
// error number: a file-system error, 9 for a negative count or a point count outside 0..101,
// 62 for a file that ends inside a field it needs. A file that cannot be opened or read
// changes nothing; otherwise the table is emptied first, header fields are replaced as far as
// they are read, and on failure the entries read before it stay.
// The signature is not checked. Only a regular file is read (anything else gives
// ERR_PATH_ACCESS, and a FIFO never blocks); bytes beyond the largest file a count can
// describe, 271 + 32767 * (40 + 4 * 101), are never read, as no record can lie there.
int ReadHotSpotFile(HotSpotDocument& doc, const std::string& path);

// Where and why a read stopped: the byte offset at which the field it could not use starts,
// that field ("count", "NumPoints of record 3", "point 7 of record 3"; records count from 1)
// and what is wrong with it. error is 0 when the read succeeded.
struct ReadFailure {
    int error = 0;
    std::size_t offset = 0;
    std::string field;
    std::string problem;
};

// Reads a hotspot file's bytes into doc, by the same rules as ReadHotSpotFile (which reads
// the file and calls this). Returns 0 or an error number (9 or 62); when failure is given it
// says where and why the read stopped. Bytes after the last record are ignored.
int ParseHotSpotFile(HotSpotDocument& doc, std::string_view bytes, ReadFailure* failure = nullptr);

// Reads the bytes of a regular file as ReadHotSpotFile does (at most as many as a hotspot
// file can use). Returns 0 or an error number.
int ReadHotSpotFileBytes(const std::string& path, std::string& bytes);

// True when path names a regular file that can be opened for reading.
bool FileExists(const std::string& path);

}  // namespace hse
