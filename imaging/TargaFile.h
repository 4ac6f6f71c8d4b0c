#pragma once

#include <QByteArray>

#include <optional>

#include "imaging/ImageDecoder.h"

namespace hse {

// The 18-byte header of a TGA file. We read it ourselves because GraphicsMagick ignores part
// of it: a right-to-left origin, and a declaration of no alpha bits in 32-bit pixels.
struct TargaHeader {
    static constexpr int SIZE = 18;

    int idLength = 0;
    int colorMapType = 0;
    int imageType = 0;
    int colorMapLength = 0;
    int colorMapDepth = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    int descriptor = 0;

    // The header at the start of bytes, or nothing when it is not that of a TGA picture.
    static std::optional<TargaHeader> parse(const QByteArray& bytes);

    int alphaBits() const { return descriptor & 0x0F; }
    bool rightToLeft() const { return (descriptor & 0x10) != 0; }
    bool topToBottom() const { return (descriptor & 0x20) != 0; }
    bool isGrey() const { return imageType == 3 || imageType == 11; }
    bool isRunLength() const { return imageType >= 9; }
    // Where the pixels start: after the header, the image ID and the colour map.
    qint64 pixelOffset() const;
};

// Decodes a grey TGA of 16 bits a pixel (a grey byte, then an alpha byte), plain or
// run-length encoded, which GraphicsMagick cannot read. file is the whole file.
DecodeResult DecodeGrey16Targa(const TargaHeader& header, const QByteArray& file);

}  // namespace hse
