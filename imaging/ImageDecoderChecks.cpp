#include "imaging/ImageDecoderChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "imaging/DecodeErrors.h"
#include "imaging/ImageDecoder.h"
#include "imaging/TargaFile.h"

namespace hse {

namespace {

qint64 littleEndian(const QByteArray& bytes, int at, int size) {
    qint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

qint64 bigEndian(const QByteArray& bytes, int at, int size) {
    qint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

qint64 ceilDiv(qint64 a, qint64 b) {
    return (a + b - 1) / b;
}

HeaderCheck allowed(qint64 width, qint64 height) {
    return {QString(), QSize(int(width), int(height))};
}

// Refuses a declared size over the editor's limits, or one whose data cannot be in a file of
// this length: `available` bytes where at least `needed` are required.
HeaderCheck judge(const QString& typeName, qint64 width, qint64 height, qint64 needed,
                  qint64 available) {
    if (decode_errors::exceedsLimits(width, height))
        return {decode_errors::tooLarge(width, height), QSize()};
    if (available < needed)
        return {decode_errors::incomplete(typeName, width, height), QSize()};
    return allowed(width, height);
}

// The most pixels LZW data of this many bytes can decode to. A code is at most 12 bits and
// stands for at most 4096 pixels, and the ratio of pixels to bits only grows up to that.
qint64 lzwCapacity(qint64 dataBytes) {
    return dataBytes * 8 * 4096 / 12;
}

// The lengths a bitmap header has: OS/2's first header (12 bytes) and its second, in full (64)
// or cut to its first 16 bytes; Windows' header (40), with its colour masks (52 and 56), and
// its fourth and fifth versions (108 and 124).
bool isBitmapHeaderSize(qint64 size) {
    switch (size) {
        case 12:
        case 16:
        case 40:
        case 52:
        case 56:
        case 64:
        case 108:
        case 124:
            return true;
        default:
            return false;
    }
}

}  // namespace

qint64 PixelsFileCanHold(qint64 fileSize) {
    return std::min(MAX_PICTURE_PIXELS,
                    std::max(SMALL_PICTURE_PIXELS, fileSize * PIXELS_PER_FILE_BYTE));
}

qint64 PixelsCompressedFileMayHold(qint64 fileSize) {
    return std::min(MAX_PICTURE_PIXELS,
                    std::max(SMALL_PICTURE_PIXELS, fileSize * PIXELS_PER_COMPRESSED_BYTE));
}

HeaderCheck CheckGifHeader(const QByteArray& file) {
    const QString gif = QStringLiteral("GIF");
    // Qt's reader never looks at the signature; we do, so that any file at all is not read as
    // a logical screen and frame.
    if (!file.startsWith("GIF87a") && !file.startsWith("GIF89a"))
        return {decode_errors::damaged(gif, QStringLiteral("it does not start with the GIF "
                                                           "signature")),
                QSize()};
    if (file.size() < 13)
        return {};  // the reader reports the short header
    const qint64 screenWidth = littleEndian(file, 6, 2);
    const qint64 screenHeight = littleEndian(file, 8, 2);
    const int flags = static_cast<unsigned char>(file[10]);
    qint64 at = 13 + ((flags & 0x80) ? 3 * (qint64(2) << (flags & 7)) : 0);

    // Skips a chain of sub-blocks from `at`; returns the data bytes they hold in the file.
    auto subBlocks = [&file, &at]() {
        qint64 data = 0;
        while (at < file.size()) {
            const int length = static_cast<unsigned char>(file[at++]);
            if (length == 0)
                break;
            const qint64 present = std::min<qint64>(length, file.size() - at);
            data += present;
            at += length;
        }
        return data;
    };
    while (at < file.size()) {
        const char kind = file[at++];
        if (kind == 0x21) {  // an extension: its label, then sub-blocks
            ++at;
            subBlocks();
        } else if (kind == 0x2C) {  // the first frame: its descriptor, colours and LZW data
            if (at + 9 > file.size())
                break;
            const qint64 frameLeft = littleEndian(file, int(at), 2);
            const qint64 frameTop = littleEndian(file, int(at) + 2, 2);
            const qint64 frameWidth = littleEndian(file, int(at) + 4, 2);
            const qint64 frameHeight = littleEndian(file, int(at) + 6, 2);
            const int frameFlags = static_cast<unsigned char>(file[at + 8]);
            at += 9 + ((frameFlags & 0x80) ? 3 * (qint64(2) << (frameFlags & 7)) : 0) + 1;
            const qint64 capacity = lzwCapacity(subBlocks());
            // The reader makes the picture the size of the logical screen, and takes a side
            // the screen gives as 0 from the first frame's offset and extent on that side; a
            // frame reaching past the screen is cut to it.
            const qint64 width = screenWidth > 0 ? screenWidth : frameLeft + frameWidth;
            const qint64 height = screenHeight > 0 ? screenHeight : frameTop + frameHeight;
            if (decode_errors::exceedsLimits(width, height))
                return {decode_errors::tooLarge(width, height), QSize()};
            if (frameWidth * frameHeight > capacity)
                return {decode_errors::incomplete(gif, frameWidth, frameHeight), QSize()};
            // Beyond the frame the picture is background.
            if (width * height > std::max(capacity, SMALL_PICTURE_PIXELS))
                return {decode_errors::incomplete(gif, width, height), QSize()};
            return allowed(width, height);
        } else {
            break;
        }
    }
    return {};  // no frame: the reader says what is wrong
}

HeaderCheck CheckJpegHeader(const QByteArray& head, qint64 fileSize) {
    // The decoder fills whatever the data does not reach with grey, so a header alone can make
    // it allocate and paint a huge picture. Every 8 x 8 block of the full-size component
    // costs at least one bit of Huffman-coded data, so a picture has at most 512 pixels for
    // each byte from its first scan on; the rare arithmetic-coded data is held to the same.
    const QString jpeg = QStringLiteral("JPEG");
    qint64 width = -1;
    qint64 height = -1;
    // What a picture of the frame's size needs, given that its coded data holds at most
    // `data` bytes.
    auto judgeFrame = [&](qint64 data) -> HeaderCheck {
        if (width <= 0 || height <= 0) {
            return {decode_errors::damaged(
                        jpeg, QStringLiteral("its frame is %1 x %2 pixels").arg(width).arg(height)),
                    QSize()};
        }
        const qint64 capacity = std::max(SMALL_PICTURE_PIXELS, data * PIXELS_PER_FILE_BYTE);
        if (width * height > capacity)
            return {decode_errors::incomplete(jpeg, width, height), QSize()};
        return allowed(width, height);
    };
    // Markers are found as the decoder finds them: it passes over any bytes before a 0xFF,
    // over 0xFF fill bytes, and over 0xFF 0x00 pairs, so each of these is skipped here too.
    qint64 at = 2;  // after the start-of-image marker; the reader refuses a file without it
    for (;;) {
        while (at < head.size() && static_cast<unsigned char>(head[at]) != 0xFF)
            ++at;
        while (at < head.size() && static_cast<unsigned char>(head[at]) == 0xFF)
            ++at;
        if (at >= head.size())
            break;
        const int marker = static_cast<unsigned char>(head[at++]);
        if (marker == 0x00)
            continue;
        if (marker == 0xD9)  // the end of the picture before any scan: the reader refuses it
            return width < 0 ? HeaderCheck{} : judgeFrame(0);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))  // no length follows
            continue;
        if (at + 2 > head.size())
            break;
        const qint64 length = bigEndian(head, int(at), 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // The decoder takes the first frame header and refuses a second one.
        if (frame && width < 0 && at + 7 <= head.size()) {
            height = bigEndian(head, int(at) + 3, 2);
            width = bigEndian(head, int(at) + 5, 2);
            if (decode_errors::exceedsLimits(width, height))
                return {decode_errors::tooLarge(width, height), QSize()};
        }
        if (marker == 0xDA) {  // the first scan: its coded data runs to the end of the file
            if (width < 0)
                return {};  // a scan before any frame: the reader says what is wrong
            return judgeFrame(fileSize - (at + length));
        }
        at += length;
    }
    // The head ends before the first scan. Whatever of the scan there is lies after it.
    if (width < 0)
        return {};
    return judgeFrame(fileSize - head.size());
}

HeaderCheck CheckBmpHeader(const QByteArray& head, qint64 fileSize, const QString& typeName) {
    const bool fileHeader = head.startsWith("BM");
    const int base = fileHeader ? 14 : 0;
    auto damaged = [&typeName](const QString& why) {
        return HeaderCheck{decode_errors::damaged(typeName, why), QSize()};
    };
    if (fileSize < base + 4 || head.size() < base + 4)
        return damaged(QStringLiteral("it ends before its bitmap header"));
    // The header's length says which header it is; the decoders read each of these, and a
    // header of any other length tells nothing certain about the picture's size.
    const qint64 headerSize = littleEndian(head, base, 4);
    if (!isBitmapHeaderSize(headerSize)) {
        return damaged(QStringLiteral("its bitmap header of %1 bytes is not one that %2 "
                                      "pictures have")
                           .arg(headerSize)
                           .arg(typeName));
    }
    // The fields read below lie in the first 20 bytes of the header (12 for OS/2's first).
    if (fileSize < base + headerSize || head.size() < base + std::min<qint64>(headerSize, 20))
        return damaged(QStringLiteral("it ends inside its bitmap header"));
    qint64 width = 0;
    qint64 height = 0;
    qint64 depth = 0;
    qint64 compression = 0;
    if (headerSize == 12) {  // the old OS/2 header, with 16-bit sizes
        width = littleEndian(head, base + 4, 2);
        height = littleEndian(head, base + 6, 2);
        depth = littleEndian(head, base + 10, 2);
    } else {
        width = std::int32_t(littleEndian(head, base + 4, 4));
        height = std::int32_t(littleEndian(head, base + 8, 4));  // negative: top-down rows
        height = height < 0 ? -height : height;
        depth = littleEndian(head, base + 14, 2);
        compression = headerSize >= 20 ? littleEndian(head, base + 16, 4) : 0;
    }
    if (width <= 0 || height <= 0) {
        return damaged(QStringLiteral("its bitmap header gives a size of %1 x %2 pixels")
                           .arg(width)
                           .arg(height));
    }
    if (decode_errors::exceedsLimits(width, height))
        return {decode_errors::tooLarge(width, height), QSize()};
    // Pixels kept as JPEG or PNG data have no depth of their own.
    const bool embedded = compression == 4 || compression == 5;
    if (!(depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 || depth == 24 ||
          depth == 32 || (depth == 0 && embedded))) {
        return damaged(QStringLiteral("%1 bits a pixel is not a depth that %2 pictures have")
                           .arg(depth)
                           .arg(typeName));
    }
    if (compression > 6) {
        return damaged(QStringLiteral("its compression %1 is not one that %2 pictures use")
                           .arg(compression)
                           .arg(typeName));
    }

    // Where the pixels start; a file whose offset points nowhere sensible is given the
    // benefit of the doubt, with the pixels straight after the header.
    qint64 start = base + headerSize;
    if (fileHeader) {
        const qint64 offset = littleEndian(head, 10, 4);
        if (offset >= start && offset <= fileSize)
            start = offset;
    }
    const qint64 available = fileSize - start;
    switch (compression) {
        case 0:  // plain rows, each padded to four bytes; the last one's padding may be left out
        case 3:  // plain rows with colour masks
        case 6: {
            const qint64 rowBytes = ceilDiv(width * depth, 32) * 4;
            const qint64 needed = rowBytes * (height - 1) + ceilDiv(width * depth, 8);
            return judge(typeName, width, height, needed, available);
        }
        case 1:  // RLE8 and RLE4: two bytes at least for each run of up to 255 pixels
        case 2:
            return judge(typeName, width, height, 2 * ceilDiv(width * height, 255), available);
        default:  // JPEG or PNG data, or the run-length coding of OS/2's 24-bit pictures
            if (width * height > PixelsFileCanHold(available))
                return {decode_errors::incomplete(typeName, width, height), QSize()};
            return allowed(width, height);
    }
}

HeaderCheck CheckPcxHeader(const QByteArray& head, qint64 fileSize) {
    const QString pcx = QStringLiteral("PCX");
    if (head.size() < 128)
        return {decode_errors::damaged(pcx, QStringLiteral("it ends inside its header")), QSize()};
    if (head[0] != 0x0A) {
        return {decode_errors::damaged(pcx, QStringLiteral("it does not start with the PCX "
                                                           "signature")),
                QSize()};
    }
    const qint64 width = littleEndian(head, 8, 2) - littleEndian(head, 4, 2) + 1;
    const qint64 height = littleEndian(head, 10, 2) - littleEndian(head, 6, 2) + 1;
    if (width <= 0 || height <= 0) {
        return {decode_errors::damaged(pcx, QStringLiteral("its header gives a size of %1 x %2 "
                                                           "pixels")
                                                .arg(width)
                                                .arg(height)),
                QSize()};
    }
    const qint64 planes = static_cast<unsigned char>(head[65]);
    const qint64 lineBytes = littleEndian(head, 66, 2);
    const qint64 bytes = planes * lineBytes * height;
    // Run-length pairs repeat a byte at most 63 times.
    const qint64 needed = head[2] == 1 ? 2 * ceilDiv(bytes, 63) : bytes;
    return judge(QStringLiteral("PCX"), width, height, needed, fileSize - 128);
}

HeaderCheck CheckPictHeader(const QByteArray& head, qint64 fileSize) {
    // A 512-byte preamble, the picture's length in two bytes, then its frame.
    constexpr int FRAME = 514;
    if (head.size() < FRAME + 8)
        return {};
    const auto top = std::int16_t(bigEndian(head, FRAME, 2));
    const auto left = std::int16_t(bigEndian(head, FRAME + 2, 2));
    const auto bottom = std::int16_t(bigEndian(head, FRAME + 4, 2));
    const auto right = std::int16_t(bigEndian(head, FRAME + 6, 2));
    const qint64 width = qint64(right) - left;
    const qint64 height = qint64(bottom) - top;
    if (width <= 0 || height <= 0)
        return {};
    if (decode_errors::exceedsLimits(width, height))
        return {decode_errors::tooLarge(width, height), QSize()};
    if (width * height > PixelsFileCanHold(fileSize))
        return {decode_errors::incomplete(QStringLiteral("PICT"), width, height), QSize()};
    return allowed(width, height);
}

HeaderCheck CheckTargaData(const QByteArray& head, qint64 fileSize) {
    const std::optional<TargaHeader> header = TargaHeader::parse(head);
    if (!header)
        return {};
    const qint64 width = header->width;
    const qint64 height = header->height;
    const qint64 pixelBytes = (header->depth + 7) / 8;
    if (width <= 0 || height <= 0 || pixelBytes == 0)
        return {};
    // Run-length packets hold a count byte and one pixel for up to 128 pixels.
    const qint64 needed = header->isRunLength() ? ceilDiv(width * height, 128) * (1 + pixelBytes)
                                                : width * height * pixelBytes;
    return judge(QStringLiteral("TGA"), width, height, needed, fileSize - header->pixelOffset());
}

MetafileSize MetafileDrawingSize(const QByteArray& head) {
    MetafileSize result;
    if (head.size() < 22 || littleEndian(head, 0, 4) != 0x9AC6CDD7)
        return result;
    const auto left = std::int16_t(littleEndian(head, 6, 2));
    const auto top = std::int16_t(littleEndian(head, 8, 2));
    const auto right = std::int16_t(littleEndian(head, 10, 2));
    const auto bottom = std::int16_t(littleEndian(head, 12, 2));
    const qint64 unitsPerInch = littleEndian(head, 14, 2);
    if (unitsPerInch == 0)
        return result;
    const double inchesWide = std::abs(double(right) - left) / double(unitsPerInch);
    const double inchesHigh = std::abs(double(bottom) - top) / double(unitsPerInch);
    const auto width = qint64(std::ceil(inchesWide * METAFILE_DPI));
    const auto height = qint64(std::ceil(inchesHigh * METAFILE_DPI));
    if (width <= 0 || height <= 0)
        return result;
    if (decode_errors::exceedsLimits(width, height)) {
        result.check = {decode_errors::tooLarge(width, height), QSize()};
        return result;
    }
    const double scale =
        std::min({1.0, double(MAX_METAFILE_SIDE) / double(std::max(width, height)),
                  std::sqrt(double(MAX_METAFILE_PIXELS) / (double(width) * double(height)))});
    // The library rounds each side up, which can take the drawing a little over the bounds.
    result.dpi = METAFILE_DPI * scale;
    for (;;) {
        result.drawn =
            QSize(int(std::ceil(inchesWide * result.dpi)), int(std::ceil(inchesHigh * result.dpi)));
        const qint64 area = qint64(result.drawn.width()) * result.drawn.height();
        const int side = std::max(result.drawn.width(), result.drawn.height());
        if (scale == 1.0 || (area <= MAX_METAFILE_PIXELS && side <= MAX_METAFILE_SIDE))
            break;
        result.dpi *= 0.999;
    }
    result.check = allowed(width, height);
    return result;
}

}  // namespace hse
