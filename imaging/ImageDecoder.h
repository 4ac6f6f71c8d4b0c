#pragma once

#include <QImage>
#include <QString>

namespace hse {

// Decodes image files for the editor. Only regular files are read. Qt's readers go first;
// GraphicsMagick reads what they cannot, and only through an allow-list of coders chosen by
// the file's type (never by sniffing), with limits on width, height, pixels and memory.
struct DecodeResult {
    QImage image;   // null on failure
    QString error;  // for the user: why the file could not be read
    bool ok() const { return !image.isNull(); }
};

// The most pixels one picture may have; both decoders are held to it.
inline constexpr qint64 MAX_PICTURE_PIXELS = 16384LL * 16384LL;
// The widest and highest picture: the hotspot file keeps the area's size in 16-bit fields.
inline constexpr int MAX_PICTURE_SIDE = 32767;

// Decodes any file the editor's image filter offers.
DecodeResult DecodeImageFile(const QString& path);

// The platform's picture loader: reads BMP and DIB files.
DecodeResult LoadPicture(const QString& path);

}  // namespace hse
