#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hse::cli {

// The whole inputs and outputs of the commands, each bounded: no input, however large or
// endless (a sparse file of gigabytes, /dev/zero), is read into memory past a stated size, and
// no output waits forever for a reader that is not there.

// The most bytes of a hotspot file any read uses: the 271-byte header and 32767 records of
// 101 points (40 + 4 * 101 bytes each). Bytes past the last record are never looked at.
inline constexpr std::size_t HOTSPOT_FILE_MOST_BYTES = 271 + std::size_t(32767) * (40 + 4 * 101);

// The largest text an import reads (64 MiB). Larger input is refused before it is parsed.
inline constexpr std::size_t IMPORT_MOST_BYTES = std::size_t(64) << 20;

// What to do with input past the most bytes asked for.
enum class Excess {
    Ignored,  // read no further: the bytes are of no use
    Refused,  // the input is refused
};

// Reads standard input into bytes: at most `most` bytes. Returns an empty text, or what went
// wrong ("standard input holds more than ...", or the system's message).
std::string ReadStandardInput(std::size_t most, Excess excess, std::string& bytes);

// Reads a regular file of at most `most` bytes into bytes; anything else (a folder, a FIFO,
// a device), and a larger file, is refused before a byte is read. Returns an empty text, or
// what went wrong.
std::string ReadRegularFile(const std::string& path, std::size_t most, std::string& bytes);

// Writes bytes as the whole content of path, or to standard output for "-". A FIFO that no
// program holds open for reading is refused at once instead of waited on; one that is being
// read takes the bytes as fast as its reader reads them. Returns an empty text, or what went
// wrong.
std::string WriteOutput(const std::string& path, std::string_view bytes);

// A byte count for messages: "67108864 bytes (64 MiB)".
std::string ByteCount(std::size_t bytes);

}  // namespace hse::cli
