#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/HotSpotTable.h"

namespace hse {

// Reading and writing hotspot files (".HSP"): a 271-byte header ("IQVH001", count, reserved,
// height, width, 256-byte image path) and one record per hotspot (32-byte name, ID, priority,
// enabled, point count N, N points of X and Y), all integers 16-bit signed little-endian.

// What a save did. errors holds the error number of every failed step, in order; a save that
// could not open the file stops there with that one error. written is true when every byte
// reached the file (fields clamped after an overflow still count as written).
struct SaveOutcome {
    std::vector<int> errors;
    bool written = false;
};

// Writes doc to path over any existing file from its first byte, without shortening it.
// Sets HeaderReserved to 0 and AreaWidth/AreaHeight to the rounded picture size first.
// A field whose 16-bit conversion fails reports ERR_OVERFLOW and is written clamped, so the
// layout of every later field stays intact; likewise a NumPoints outside 0..101 reports
// ERR_INDEX_OUT_OF_RANGE and is written clamped, and a table of more than 32767 entries
// reports ERR_OVERFLOW and only its first 32767 are written. Only a regular file is written
// (anything else gives ERR_PATH_ACCESS). Modified is cleared only when nothing failed.
SaveOutcome SaveHotSpotFile(HotSpotDocument& doc, const std::string& path, double pictureWidth,
                            double pictureHeight);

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
