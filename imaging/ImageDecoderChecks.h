#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace hse {

// What a picture file's header promises, checked against what the file can hold, before any
// decoder reserves memory for it. A few bytes of header can declare a picture of hundreds of
// megapixels that the decoders would allocate and fill in full; these checks refuse such a
// file from its header and its length alone.
struct HeaderCheck {
    QString refusal;  // for the user; empty when the file may be decoded
    QSize size;       // the size the header declares, when it says
    bool refused() const { return !refusal.isEmpty(); }
};

// Pictures up to this many pixels are never refused for want of data: formats that may
// leave areas to a background (a GIF's screen, a PICT's frame) stay readable at usual sizes.
inline constexpr qint64 SMALL_PICTURE_PIXELS = 4LL * 1024 * 1024;
// The most pixels one byte of a raster format decoded by GraphicsMagick can describe (1-bit
// PackBits runs come close); a file can hold no larger picture than its length allows.
inline constexpr qint64 PIXELS_PER_FILE_BYTE = 512;

// Metafiles are drawn at their stated size at the resolution of a usual screen, made smaller
// where needed so that the longer side and the whole picture stay within these bounds.
inline constexpr int METAFILE_DPI = 96;
inline constexpr int MAX_METAFILE_SIDE = 8192;
inline constexpr qint64 MAX_METAFILE_PIXELS = 4LL * 1024 * 1024;

// The most pixels a file of this length may decode to through GraphicsMagick.
qint64 PixelsFileCanHold(qint64 fileSize);

// PNG and TIFF codings reach ratios of pixels to bytes that no check of the data can bound
// usefully: deflate packs a thousand bytes into one, and TIFF's fax coding one blank row into a
// bit, so a file of 2 KB can hold a true 16000 x 16000 picture. Such files are taken to hold at
// most this many pixels for each of their bytes, and refused beyond it: real pictures stay far
// below, and a file under 16 KiB then opens as no more than 32 megapixels (128 MiB in the
// format the editor paints).
inline constexpr qint64 PIXELS_PER_COMPRESSED_BYTE = 2048;

// The most pixels a PNG or TIFF file of this length may decode to.
qint64 PixelsCompressedFileMayHold(qint64 fileSize);

// Each takes the file's first bytes (the whole file for GIF) and its length.
HeaderCheck CheckGifHeader(const QByteArray& file);
// For BMP and DIB files, head is the first 54 bytes (all of a shorter file); typeName names the
// kind in the refusals.
HeaderCheck CheckBmpHeader(const QByteArray& head, qint64 fileSize, const QString& typeName);
HeaderCheck CheckPcxHeader(const QByteArray& head, qint64 fileSize);
HeaderCheck CheckPictHeader(const QByteArray& head, qint64 fileSize);
HeaderCheck CheckTargaData(const QByteArray& head, qint64 fileSize);
// Takes the file's first bytes up to its first scan (the markers before it, such as camera
// data, can be long; a head that ends before the scan is let through) and its length.
HeaderCheck CheckJpegHeader(const QByteArray& head, qint64 fileSize);
inline constexpr int JPEG_HEAD_BYTES = 256 * 1024;

// The size a metafile is drawn at: its placeable header's frame at METAFILE_DPI, scaled down
// to the bounds above. refused when the stated size itself exceeds the editor's limits; an
// invalid size when the file has no placeable header.
struct MetafileSize {
    HeaderCheck check;
    QSize drawn;
    double dpi = METAFILE_DPI;
};
MetafileSize MetafileDrawingSize(const QByteArray& head);

}  // namespace hse
