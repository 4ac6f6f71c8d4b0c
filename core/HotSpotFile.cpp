/*
 * Converts a HotSpotDocument to the hotspot file's fixed layout and back. The bytes are a header
 * (signature, count, reserved, height, width, image path) and then one record per hotspot (name,
 * ID, priority, enabled, point count, X,Y pairs), with every number a little-endian 16-bit field.
 * SaveHotSpotFile stamps the area size, builds the image with HotSpotFileBytes and passes it to
 * AtomicFile. Reading loads at most MAX_USED_BYTES, and ParseHotSpotFile walks them with
 * FieldReader.
 */
#include "core/HotSpotFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

#include "core/AnsiText.h"
#include "core/AtomicFile.h"
#include "core/FileErrors.h"
#include "core/NumberText.h"

namespace hse {

namespace {

// Only the first SIGNATURE_BYTES characters go into the file; the closing null does not.
constexpr char SIGNATURE[] = "IQVH001";
constexpr std::size_t SIGNATURE_BYTES = 7;
// The signature, four 16-bit header fields and the image path. The assertion below fixes this at
// 271 bytes, so IMAGE_PATH_CHARS is 256.
constexpr std::size_t HEADER_BYTES = SIGNATURE_BYTES + 4 * 2 + IMAGE_PATH_CHARS;
// The name plus ID, Priority, Enabled and NumPoints. At 40 bytes, NAME_CHARS is 32.
constexpr std::size_t RECORD_FIXED_BYTES = NAME_CHARS + 4 * 2;
constexpr std::size_t POINT_BYTES = 4;
// Nothing a reader uses can lie beyond this many bytes: the most records the count can
// announce, each with the most points.
constexpr std::size_t MAX_USED_BYTES =
    HEADER_BYTES + MAX_HOTSPOTS * (RECORD_FIXED_BYTES + MAX_RECORD_POINTS * POINT_BYTES);

static_assert(HEADER_BYTES == 271 && RECORD_FIXED_BYTES == 40);

// Owns a file descriptor; closes it on every path out.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now and reports the outcome: 0, or the errno of a failed close.
    int close() {
        // The member is cleared before closing, so the destructor never closes the same number
        // again, even after a failed close.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Writes value little-endian at `at`; returns the place after it.
char* Put16(char* at, int16_t value) {
    // Going through uint16_t keeps the two's-complement bits: -2 becomes 0xFFFE and is written as
    // FE FF.
    const auto u = static_cast<uint16_t>(value);
    at[0] = static_cast<char>(u & 0xFF);
    at[1] = static_cast<char>(u >> 8);
    return at + 2;
}

void Put16(std::string& out, int16_t value) {
    char bytes[2];
    Put16(bytes, value);
    out.append(bytes, 2);
}

// The picture size in whole pixels, kept within what the 32-bit area fields hold.
int32_t AreaPixels(double size) {
    const double rounded = RoundHalfEven(size);
    // A NaN size gives 0. The clamp keeps the cast defined for infinities and huge values; 16-bit
    // overflow is caught when the bytes are built.
    if (std::isnan(rounded))
        return 0;
    return static_cast<int32_t>(std::clamp<double>(rounded, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

// Reads fields from the file's bytes front to back; every read checks the bytes that remain
// and remembers where the field it was asked for starts.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : all_(bytes), rest_(bytes) {}
    std::size_t remaining() const { return rest_.size(); }
    std::size_t offset() const { return all_.size() - rest_.size(); }
    bool has(std::size_t n) const { return rest_.size() >= n; }
    // When too few bytes remain nothing is consumed, so offset() still names the start of the
    // field that did not fit.
    bool bytes(std::size_t n, std::string_view& out) {
        if (!has(n))
            return false;
        out = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return true;
    }
    bool int16(int16_t& out) {
        std::string_view b;
        if (!bytes(2, b))
            return false;
        // Low byte first: FE FF reads back as -2, the inverse of Put16.
        out = static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(b[0]) |
                                                         static_cast<unsigned char>(b[1]) << 8));
        return true;
    }

private:
    std::string_view all_;
    std::string_view rest_;
};

// Fills failure (when asked for) and returns its error number.
int Fail(ReadFailure* failure, int error, std::size_t offset, std::string field,
         std::string problem) {
    if (failure)
        *failure = {error, offset, std::move(field), std::move(problem)};
    return error;
}

std::string RecordField(int index, const char* field) {
    return std::string(field) + " of record " + std::to_string(index + 1);
}

// Reads at most MAX_USED_BYTES of a regular file into data. Returns 0 or an error number.
int ReadFileBytes(const std::string& path, std::string& data) {
    // O_NONBLOCK so that opening a FIFO does not wait for a writer; it is refused below.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file)
        return FileErrorNumber(errno, path);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return FileErrorNumber(errno, path);
    // Folders, devices and FIFOs are refused, as in AtomicFile::open.
    if (!S_ISREG(st.st_mode))
        return ERR_PATH_ACCESS;
    try {
        // A longer file is read only up to MAX_USED_BYTES. A size too large to allocate becomes
        // ERR_OUT_OF_MEMORY.
        data.resize(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), MAX_USED_BYTES));
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(file.get(), data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileErrorNumber(errno, path);
        if (n == 0)
            break;  // the file shrank since fstat
        got += static_cast<std::size_t>(n);
    }
    // A file that shrank gives fewer bytes, and the parser then names the field it ends inside.
    data.resize(got);
    return 0;
}

}  // namespace

// Errors are appended to errors and never cleared. Bytes are produced even when some fields had to
// be clamped.
std::string HotSpotFileBytes(const HotSpotDocument& doc, std::vector<int>& errors) {
    // A field that does not fit 16 bits is reported and written clamped, so every later field
    // keeps its place.
    const auto converted = [&](int32_t value) {
        int16_t v = static_cast<int16_t>(value);
        // The narrowing round trip shows overflow: 40000 does not survive it, so 32767 is written
        // and ERR_OVERFLOW is recorded.
        if (value != v) {
            v = value < 0 ? std::numeric_limits<int16_t>::min()
                          : std::numeric_limits<int16_t>::max();
            errors.push_back(ERR_OVERFLOW);
        }
        return v;
    };

    int count = doc.NumHotSpots();
    if (count > MAX_HOTSPOTS) {
        // Only as many records as the count field can announce are written.
        errors.push_back(ERR_OVERFLOW);
        count = MAX_HOTSPOTS;
    }

    // Sized exactly as the loop below writes, with the same point-count clamp, so one allocation
    // holds the whole image.
    std::size_t size = HEADER_BYTES;
    for (int i = 0; i < count; ++i)
        size += RECORD_FIXED_BYTES +
                static_cast<std::size_t>(std::clamp<int>(
                    doc.HotSpots[static_cast<std::size_t>(i)].NumPoints, 0, MAX_RECORD_POINTS)) *
                    POINT_BYTES;
    std::string image;
    image.reserve(size);
    image.append(SIGNATURE, SIGNATURE_BYTES);
    Put16(image, static_cast<int16_t>(count));
    // Written as the document holds it. SaveHotSpotFile sets it to 0 first, but a direct caller
    // keeps what a read left.
    Put16(image, doc.HeaderReserved);
    Put16(image, converted(doc.AreaHeight));
    Put16(image, converted(doc.AreaWidth));
    // Each text field is exactly its width in bytes, so the fields after it stay in place.
    image += EncodeAnsiField(doc.ImagePath, IMAGE_PATH_CHARS);

    for (int i = 0; i < count; ++i) {
        const HotSpotType& h = doc.HotSpots[static_cast<std::size_t>(i)];
        image += EncodeAnsiField(h.Name, NAME_CHARS);
        Put16(image, h.ID);
        Put16(image, h.Priority);
        Put16(image, h.Enabled);
        int16_t numPoints = h.NumPoints;
        // A bad point count is reported and clamped, and only that many points are written: -3
        // writes none, and too many writes MAX_RECORD_POINTS.
        if (numPoints < 0 || numPoints > MAX_RECORD_POINTS) {
            errors.push_back(ERR_INDEX_OUT_OF_RANGE);
            numPoints = static_cast<int16_t>(std::clamp<int>(numPoints, 0, MAX_RECORD_POINTS));
        }
        Put16(image, numPoints);
        const std::size_t at = image.size();
        // The string grows once and the points are written in place; each Put16 returns where the
        // next field starts.
        image.resize(at + static_cast<std::size_t>(numPoints) * POINT_BYTES);
        char* out = image.data() + at;
        for (int j = 0; j < numPoints; ++j) {
            out = Put16(out, converted(h.Points[static_cast<std::size_t>(j)].X));
            out = Put16(out, converted(h.Points[static_cast<std::size_t>(j)].Y));
        }
    }
    return image;
}

SaveOutcome SaveHotSpotFile(HotSpotDocument& doc, const std::string& path, double pictureWidth,
                            double pictureHeight, FileSystem& fs) {
    SaveOutcome outcome;
    AtomicFile file(path, fs);
    // Checked before the document is touched, so a refused path leaves the document unchanged.
    if (const int error = file.open()) {
        outcome.errors.push_back(error);
        return outcome;
    }

    doc.HeaderReserved = 0;
    doc.AreaWidth = AreaPixels(pictureWidth);
    doc.AreaHeight = AreaPixels(pictureHeight);
    const std::string image = HotSpotFileBytes(doc, outcome.errors);

    if (const int error = file.commit(image))
        outcome.errors.push_back(error);
    // Also true when only the folder flush failed, so written can be true while the error list is
    // not empty.
    outcome.written = file.replaced();
    // Any error, an overflow included, leaves the document marked as modified.
    if (outcome.errors.empty())
        doc.Modified = false;
    return outcome;
}

std::string SaveErrorMessage(int errorNumber) {
    switch (errorNumber) {
        case ERR_FILE_NOT_FOUND:
            return "ERROR 53: File does not exist.";
        case ERR_DEVICE_UNAVAILABLE:
            return "ERROR 68: Drive not available.";
        case ERR_PATH_NOT_FOUND:
            return "ERROR 76: Path does not exist.";
        default:
            return "ERROR " + PlainText(errorNumber) + " occurred.";
    }
}

int ParseHotSpotFile(HotSpotDocument& doc, std::string_view data, ReadFailure* failure) {
    if (failure)
        *failure = {};
    // Cleared first, so after a failure the document holds the header fields read so far and the
    // records completed before the failing one.
    ClearHotSpots(doc);
    FieldReader in(data);
    const auto pastEnd = [&](std::string field) {
        return Fail(failure, ERR_PAST_END, in.offset(), std::move(field),
                    "the file ends inside this field");
    };
    std::string_view field;
    if (!in.bytes(SIGNATURE_BYTES, field))
        return pastEnd("signature");
    int16_t count = 0;
    // Kept because the count is judged only after the whole header is read, so a short header
    // reports past-end first.
    const std::size_t countOffset = in.offset();
    if (!in.int16(count))
        return pastEnd("count");
    int16_t value = 0;
    if (!in.int16(value))
        return pastEnd("reserved");
    doc.HeaderReserved = value;
    if (!in.int16(value))
        return pastEnd("height");
    doc.AreaHeight = value;
    if (!in.int16(value))
        return pastEnd("width");
    doc.AreaWidth = value;
    if (!in.bytes(IMAGE_PATH_CHARS, field))
        return pastEnd("image path");
    doc.ImagePath = DecodeAnsiField(field, IMAGE_PATH_CHARS);

    if (count < 0)
        return Fail(failure, ERR_INDEX_OUT_OF_RANGE, countOffset, "count",
                    "the count is " + std::to_string(count) + ", below 0");
    // Room for no more records than the bytes left could hold.
    doc.HotSpots.reserve(std::min<std::size_t>(static_cast<std::size_t>(count),
                                               in.remaining() / RECORD_FIXED_BYTES));
    for (int i = 0; i < count; ++i) {
        if (!in.has(RECORD_FIXED_BYTES)) {
            // Name the first fixed field the file ends inside.
            static constexpr std::pair<std::size_t, const char*> FIXED[] = {
                {NAME_CHARS, "Name"}, {2, "ID"}, {2, "Priority"}, {2, "Enabled"}};
            std::size_t at = 0;
            // With 33 bytes left, the 32-byte name fits but ID does not: 32 bytes are consumed and
            // "ID of record n" is reported at the ID's offset.
            for (const auto& [size, name] : FIXED) {
                if (in.remaining() < at + size) {
                    in.bytes(at, field);
                    return pastEnd(RecordField(i, name));
                }
                at += size;
            }
            in.bytes(at, field);
            return pastEnd(RecordField(i, "NumPoints"));
        }
        // Filled in place; a record the file ends inside is taken out again.
        HotSpotType& h = doc.HotSpots.emplace_back();
        // These reads cannot fail, because has(RECORD_FIXED_BYTES) was checked above.
        in.bytes(NAME_CHARS, field);
        h.Name = DecodeAnsiField(field, NAME_CHARS);
        in.int16(h.ID);
        in.int16(h.Priority);
        in.int16(h.Enabled);
        const std::size_t numPointsOffset = in.offset();
        in.int16(h.NumPoints);
        const int16_t numPoints = h.NumPoints;
        if (numPoints < 0 || numPoints > MAX_RECORD_POINTS) {
            doc.HotSpots.pop_back();
            return Fail(failure, ERR_INDEX_OUT_OF_RANGE, numPointsOffset,
                        RecordField(i, "NumPoints"),
                        "the point count is " + std::to_string(numPoints) + ", outside 0.." +
                            std::to_string(MAX_RECORD_POINTS));
        }
        if (!in.has(static_cast<std::size_t>(numPoints) * POINT_BYTES)) {
            doc.HotSpots.pop_back();
            // With 10 bytes left, two whole points are skipped and "point 3 of record n" is
            // reported at the third point's offset.
            const std::size_t whole = in.remaining() / POINT_BYTES;
            in.bytes(whole * POINT_BYTES, field);
            return pastEnd("point " + std::to_string(whole + 1) + " of record " +
                           std::to_string(i + 1));
        }
        in.bytes(static_cast<std::size_t>(numPoints) * POINT_BYTES, field);
        const auto* b = reinterpret_cast<const unsigned char*>(field.data());
        // Decoded as FieldReader::int16 does, without a bounds check per point, since the whole
        // run was taken at once.
        for (int j = 0; j < numPoints; ++j, b += POINT_BYTES)
            h.Points[static_cast<std::size_t>(j)] = {
                static_cast<int16_t>(static_cast<uint16_t>(b[0] | b[1] << 8)),
                static_cast<int16_t>(static_cast<uint16_t>(b[2] | b[3] << 8))};
    }
    // Bytes after the last announced record are ignored.
    return 0;
}

int ReadHotSpotFile(HotSpotDocument& doc, const std::string& path) {
    std::string data;
    // A read failure returns before parsing, so the document is left as it was.
    if (const int error = ReadFileBytes(path, data))
        return error;
    return ParseHotSpotFile(doc, data);
}

int ReadHotSpotFileBytes(const std::string& path, std::string& data) {
    return ReadFileBytes(path, data);
}

bool FileExists(const std::string& path) {
    // True only for a regular file this process can open for reading; O_NONBLOCK keeps a FIFO from
    // blocking the open.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file)
        return false;
    struct stat st {};
    return ::fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace hse
