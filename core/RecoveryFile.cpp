/*
 * Saves and restores an editing snapshot as one binary file. The file holds a signature, the
 * content length and CRC-32, then little-endian fields for the save time, file path, area, header
 * and image path, and each hotspot's name, ID, priority, enabled flag and points.
 * RecoveryFileBytes sizes its buffer beforehand, fills the fields with FieldWriter, and writes the
 * preamble last, once the content's checksum is known. ParseRecoveryFile checks the preamble and
 * then reads every field through Fields, which fails rather than read past the end.
 */
#include "core/RecoveryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "core/AtomicFile.h"
#include "core/FileErrors.h"

namespace hse {

namespace {

constexpr char SIGNATURE[] = "HSE-RCV1";
constexpr std::size_t SIGNATURE_BYTES = 8;
// The preamble is the signature plus a 4-byte length and a 4-byte checksum, 16 bytes in all.
constexpr std::size_t PREAMBLE_BYTES = SIGNATURE_BYTES + 4 + 4;
// Far more than any document needs; a length beyond it is damage, not data.
constexpr std::size_t MAX_FILE_BYTES = std::size_t(1) << 30;

// Writes little-endian fields into a buffer sized beforehand.
class FieldWriter {
public:
    explicit FieldWriter(char* at) : at_(at) {}
    template <class T>
    void put(T value) {
        // Going through the unsigned type makes the shifts well defined for negative values.
        // Example: an int16_t of -2 is 0xFFFE, written as FE then FF.
        const auto u = static_cast<std::make_unsigned_t<T>>(value);
        for (std::size_t k = 0; k < sizeof(T); ++k)
            *at_++ = static_cast<char>((u >> (8 * k)) & 0xFF);
    }
    void text(std::string_view text) {
        // Text is stored as a 32-bit byte count followed by the raw bytes, with no terminator.
        put(static_cast<uint32_t>(text.size()));
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    char* position() const { return at_; }

private:
    char* at_;
};

int16_t StoredPoints(const HotSpotType& h) {
    // Caps the point count at MAX_RECORD_POINTS, the same bound ParseRecoveryFile accepts.
    return static_cast<int16_t>(std::clamp<int>(h.NumPoints, 0, MAX_RECORD_POINTS));
}

uint32_t Crc32(std::string_view bytes) {
    // crc32 with a null buffer returns the checksum's starting value.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; feed it in pieces that fit.
    while (!bytes.empty()) {
        // Pieces of 2^30 bytes fit in zlib's uInt length.
        const std::size_t n = std::min<std::size_t>(bytes.size(), 1u << 30);
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(n));
        bytes.remove_prefix(n);
    }
    return static_cast<uint32_t>(crc);
}

// Reads little-endian fields front to back; every read checks the bytes that remain.
class Fields {
public:
    explicit Fields(std::string_view bytes) : rest_(bytes) {}
    bool empty() const { return rest_.empty(); }
    template <class T>
    bool get(T& out) {
        // A short read consumes nothing and leaves out unchanged.
        if (rest_.size() < sizeof(T))
            return false;
        std::make_unsigned_t<T> u = 0;
        for (std::size_t k = 0; k < sizeof(T); ++k)
            u |= static_cast<std::make_unsigned_t<T>>(static_cast<unsigned char>(rest_[k]))
                 << (8 * k);
        // Example: the bytes FE FF read into an int16_t give 0xFFFE, which is -2.
        out = static_cast<T>(u);
        rest_.remove_prefix(sizeof(T));
        return true;
    }
    bool text(std::string& out) {
        uint32_t size = 0;
        // The stated length is checked against the bytes that remain, so a damaged length fails
        // instead of reading beyond them.
        if (!get(size) || rest_.size() < size)
            return false;
        out.assign(rest_.substr(0, size));
        rest_.remove_prefix(size);
        return true;
    }
    std::size_t remaining() const { return rest_.size(); }

private:
    std::string_view rest_;
};

// The whole of a regular file, up to MAX_FILE_BYTES. Returns 0 or an error number.
int ReadRegularFile(const std::string& path, std::string& data) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer before fstat rejects it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileErrorNumber(errno, path);
    int error = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = FileErrorNumber(errno, path);
    } else if (!S_ISREG(st.st_mode)) {
        error = ERR_PATH_ACCESS;
    } else if (static_cast<std::size_t>(st.st_size) > MAX_FILE_BYTES) {
        error = ERR_BAD_FILE_FORMAT;
    } else {
        try {
            // A failed allocation becomes an error number, and the error then skips the read loop.
            data.resize(static_cast<std::size_t>(st.st_size));
        } catch (const std::bad_alloc&) {
            error = ERR_OUT_OF_MEMORY;
        }
        std::size_t got = 0;
        while (!error && got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                error = FileErrorNumber(errno, path);
            // End of file before the expected size stops the loop, and the resize below keeps only
            // the bytes read.
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        data.resize(got);
    }
    ::close(fd);
    return error;
}

}  // namespace

std::string RecoveryFileBytes(const RecoverySnapshot& snapshot) {
    const HotSpotDocument& doc = snapshot.Document;
    // The fixed fields after the preamble come first, then one entry per hotspot: 4 bytes of
    // length plus the name, 8 bytes of fixed fields, and 8 bytes per point.
    std::size_t size = PREAMBLE_BYTES + 8 + 4 + snapshot.FilePath.size() + 4 + 4 + 2 + 4 +
                       doc.ImagePath.size() + 4;
    for (const HotSpotType& h : doc.HotSpots)
        size += 4 + h.Name.size() + 8 + static_cast<std::size_t>(StoredPoints(h)) * 8;
    std::string out(size, '\0');
    std::memcpy(out.data(), SIGNATURE, SIGNATURE_BYTES);

    // The fields start after the preamble, which can only be filled once the content is complete.
    FieldWriter w(out.data() + PREAMBLE_BYTES);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(snapshot.SavedAt.time_since_epoch())
            .count();
    w.put(static_cast<int64_t>(millis));
    w.text(snapshot.FilePath);
    w.put(doc.AreaWidth);
    w.put(doc.AreaHeight);
    w.put(doc.HeaderReserved);
    w.text(doc.ImagePath);
    w.put(static_cast<uint32_t>(doc.HotSpots.size()));
    for (const HotSpotType& h : doc.HotSpots) {
        w.text(h.Name);
        w.put(h.ID);
        w.put(h.Priority);
        w.put(h.Enabled);
        const int16_t numPoints = StoredPoints(h);
        w.put(numPoints);
        for (int j = 0; j < numPoints; ++j) {
            w.put(h.Points[static_cast<std::size_t>(j)].X);
            w.put(h.Points[static_cast<std::size_t>(j)].Y);
        }
    }

    // The length and checksum cover everything after the preamble, so the signature is checked
    // separately.
    const std::string_view content = std::string_view(out).substr(PREAMBLE_BYTES);
    FieldWriter preamble(out.data() + SIGNATURE_BYTES);
    preamble.put(static_cast<uint32_t>(content.size()));
    preamble.put(Crc32(content));
    return out;
}

int ParseRecoveryFile(std::string_view bytes, RecoverySnapshot& out) {
    if (bytes.size() < PREAMBLE_BYTES || std::memcmp(bytes.data(), SIGNATURE, SIGNATURE_BYTES) != 0)
        return ERR_BAD_FILE_FORMAT;
    // The size check above guarantees these 8 bytes, so both reads succeed.
    Fields preamble(bytes.substr(SIGNATURE_BYTES, 8));
    uint32_t length = 0, crc = 0;
    preamble.get(length);
    preamble.get(crc);
    const std::string_view content = bytes.substr(PREAMBLE_BYTES);
    // Truncated content and trailing bytes are both rejected by the exact length match, before any
    // field is parsed.
    if (content.size() != length || Crc32(content) != crc)
        return ERR_BAD_FILE_FORMAT;

    // The checksum guards against damage; the layout is still checked field by field.
    RecoverySnapshot snapshot;
    HotSpotDocument& doc = snapshot.Document;
    Fields in(content);
    int64_t millis = 0;
    uint32_t count = 0;
    if (!in.get(millis) || !in.text(snapshot.FilePath) || !in.get(doc.AreaWidth) ||
        !in.get(doc.AreaHeight) || !in.get(doc.HeaderReserved) || !in.text(doc.ImagePath) ||
        !in.get(count))
        return ERR_BAD_FILE_FORMAT;
    // Each hotspot takes at least 12 bytes.
    if (count > in.remaining() / 12)
        return ERR_BAD_FILE_FORMAT;
    // The bound above limits this resize: 120 remaining bytes allow at most 10 hotspots, whatever
    // count the file claims.
    doc.HotSpots.resize(count);
    for (HotSpotType& h : doc.HotSpots) {
        // The point count is range-checked before Points is indexed.
        if (!in.text(h.Name) || !in.get(h.ID) || !in.get(h.Priority) || !in.get(h.Enabled) ||
            !in.get(h.NumPoints) || h.NumPoints < 0 || h.NumPoints > MAX_RECORD_POINTS)
            return ERR_BAD_FILE_FORMAT;
        for (int j = 0; j < h.NumPoints; ++j) {
            HSPoint& p = h.Points[static_cast<std::size_t>(j)];
            if (!in.get(p.X) || !in.get(p.Y))
                return ERR_BAD_FILE_FORMAT;
        }
    }
    // Bytes left over after the last hotspot mean the layout does not match.
    if (!in.empty())
        return ERR_BAD_FILE_FORMAT;
    snapshot.SavedAt = std::chrono::system_clock::time_point(std::chrono::milliseconds(millis));
    doc.Modified = true;
    // out is assigned only here, so any failure above leaves the caller's snapshot as it was.
    out = std::move(snapshot);
    return 0;
}

int WriteRecoveryFile(const std::string& path, RecoverySnapshot snapshot, FileSystem& fs) {
    return WriteFileAtomically(path, RecoveryFileBytes(snapshot), fs);
}

int ReadRecoveryFile(const std::string& path, RecoverySnapshot& out) {
    std::string data;
    // A read error is returned unchanged, and parsing runs only on a full read.
    if (const int error = ReadRegularFile(path, data))
        return error;
    return ParseRecoveryFile(data, out);
}

}  // namespace hse
