/*
 * Reads the fixed 18-byte TGA header into fields and decodes the one kind of TGA picture handled
 * here, two-byte grey pixels. The pixels go into a zeroed 32-bit picture. parse must accept the
 * header first; pixelOffset then skips the image ID and colour map, and DecodeGrey16Targa walks
 * the pixels in file order, placing each one by the descriptor's origin bits and refusing any file
 * that ends early.
 */
#include "imaging/TargaFile.h"

#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>

#include "imaging/DecodeErrors.h"
#include "imaging/PictureBuffer.h"

namespace hse {

namespace {

int byteAt(const QByteArray& bytes, int at) {
    return static_cast<unsigned char>(bytes[at]);
}

// TGA stores words low byte first, so the bytes 0x00, 0x02 read as 512.
int wordAt(const QByteArray& bytes, int at) {
    return byteAt(bytes, at) | (byteAt(bytes, at + 1) << 8);
}

QString truncated() {
    return decode_errors::damaged(QStringLiteral("TGA"),
                                  QStringLiteral("the file ends before the picture does"));
}

}  // namespace

std::optional<TargaHeader> TargaHeader::parse(const QByteArray& bytes) {
    if (bytes.size() < SIZE)
        return std::nullopt;
    TargaHeader h;
    h.idLength = byteAt(bytes, 0);
    h.colorMapType = byteAt(bytes, 1);
    h.imageType = byteAt(bytes, 2);
    h.colorMapLength = wordAt(bytes, 5);
    h.colorMapDepth = byteAt(bytes, 7);
    h.width = wordAt(bytes, 12);
    h.height = wordAt(bytes, 14);
    h.depth = byteAt(bytes, 16);
    h.descriptor = byteAt(bytes, 17);

    const bool knownType = h.imageType == 1 || h.imageType == 2 || h.imageType == 3 ||
                           h.imageType == 9 || h.imageType == 10 || h.imageType == 11;
    const bool mapped = h.imageType == 1 || h.imageType == 9;
    const bool knownDepth =
        h.depth == 8 || h.depth == 15 || h.depth == 16 || h.depth == 24 || h.depth == 32;
    // A colour-mapped type (1 or 9) without a map, a map type above 1, or a zero side is refused;
    // the depth must be a known value but is not checked against the type.
    if (!knownType || !knownDepth || h.colorMapType > 1 || (mapped && h.colorMapType != 1) ||
        h.width == 0 || h.height == 0)
        return std::nullopt;
    return h;
}

qint64 TargaHeader::pixelOffset() const {
    // Map entries are rounded up to whole bytes: 256 entries of 15 bits take 256 × 2 = 512 bytes,
    // so the pixels start at 18 + idLength + 512.
    const qint64 mapBytes =
        colorMapType == 1 ? qint64(colorMapLength) * ((colorMapDepth + 7) / 8) : 0;
    return SIZE + idLength + mapBytes;
}

DecodeResult DecodeGrey16Targa(const TargaHeader& header, const QByteArray& file) {
    const qint64 width = header.width;
    const qint64 height = header.height;
    if (decode_errors::exceedsLimits(width, height))
        return {QImage(), decode_errors::tooLarge(width, height)};
    const qint64 count = width * height;
    qint64 at = header.pixelOffset();
    if (at > file.size())
        return {QImage(), truncated()};
    // Plain pixels take exactly two bytes each, so this one check lets the plain loop below read
    // without bounds tests; run-length data is checked packet by packet instead. Each side is at
    // most 65535, so count × 2 cannot overflow.
    if (!header.isRunLength() && file.size() - at < count * 2)
        return {QImage(), truncated()};

    QImage picture = AllocatePicture(QSize(int(width), int(height)), QImage::Format_ARGB32);
    if (picture.isNull())
        return {QImage(), decode_errors::outOfMemory(width, height)};
    const bool hasAlpha = header.alphaBits() != 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.constData());

    // Pixels come in file order; the descriptor says which corner the first one belongs to.
    qint64 done = 0;
    // Turns the running index into a place: with width 4, done = 5 is row 1, column 1, which lands
    // on line height - 2 unless the descriptor sets top-to-bottom.
    auto put = [&](unsigned char grey, unsigned char alpha) {
        const qint64 row = done / width;
        const qint64 column = done % width;
        const int y = int(header.topToBottom() ? row : height - 1 - row);
        const int x = int(header.rightToLeft() ? width - 1 - column : column);
        reinterpret_cast<QRgb*>(picture.scanLine(y))[x] =
            qRgba(grey, grey, grey, hasAlpha ? alpha : 255);
        ++done;
    };

    if (!header.isRunLength()) {
        for (; done < count; at += 2)
            put(bytes[at], bytes[at + 1]);
    } else {
        while (done < count) {
            if (at >= file.size())
                return {QImage(), truncated()};
            const int packet = bytes[at++];
            // A packet byte's low 7 bits give a count of 1 to 128 and its top bit marks one
            // repeated grey-and-alpha pair; the count is cut to the pixels still owed, so a packet
            // running past the picture's end writes nothing beyond it.
            const qint64 length = qMin<qint64>((packet & 0x7F) + 1, count - done);
            if (packet & 0x80) {
                if (file.size() - at < 2)
                    return {QImage(), truncated()};
                for (qint64 i = 0; i < length; ++i)
                    put(bytes[at], bytes[at + 1]);
                at += 2;
            } else {
                if (file.size() - at < length * 2)
                    return {QImage(), truncated()};
                for (qint64 i = 0; i < length; ++i, at += 2)
                    put(bytes[at], bytes[at + 1]);
            }
        }
    }

    // Pixels were stored as straight alpha, so with alpha they are converted to the premultiplied
    // format; without it every alpha is already 255 and the bytes are just relabelled as RGB32,
    // with no pass over them.
    if (hasAlpha)
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    else
        picture.reinterpretAsFormat(QImage::Format_RGB32);
    return {picture, QString()};
}

}  // namespace hse
