#pragma once

#include <QSize>
#include <QString>

#include "imaging/ImageDecoder.h"

namespace hse {

// The reasons the decoders give the user when a picture cannot be opened. The caller puts the
// file's name in front.
namespace decode_errors {

inline QString limitsText() {
    return QStringLiteral(
               "This editor opens pictures of up to %1 megapixels, at most %2 pixels "
               "wide or high.")
        .arg(MAX_PICTURE_PIXELS / 1000000)
        .arg(MAX_PICTURE_SIDE);
}

inline bool exceedsLimits(qint64 width, qint64 height) {
    return width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE ||
           width * height > MAX_PICTURE_PIXELS;
}

inline QString tooLarge(qint64 width, qint64 height) {
    return QStringLiteral("The picture is too large to open: %1 x %2 pixels. ")
               .arg(width)
               .arg(height) +
           limitsText();
}

inline QString tooLarge() {
    return QStringLiteral("The picture is too large to open. ") + limitsText();
}

inline QString outOfMemory(qint64 width, qint64 height) {
    return QStringLiteral("There is not enough memory to open the picture (%1 x %2 pixels).")
        .arg(width)
        .arg(height);
}

// typeName names the kind of picture the file's type promised ("PNG", "Windows metafile").
inline QString damaged(const QString& typeName, const QString& detail) {
    QString text = QStringLiteral("The file is damaged or is not a valid %1 picture").arg(typeName);
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

// The header declares a picture the file's data is too short to hold.
inline QString incomplete(const QString& typeName, qint64 width, qint64 height) {
    return damaged(typeName,
                   QStringLiteral("its data ends before the picture of %1 x %2 pixels is complete")
                       .arg(width)
                       .arg(height));
}

// The header declares a picture far larger than a file of this length is taken to hold.
inline QString tooFewBytes(const QString& typeName, qint64 width, qint64 height, qint64 fileSize) {
    return damaged(typeName, QStringLiteral("its %1 bytes are too few for a picture of %2 x %3 "
                                            "pixels")
                                 .arg(fileSize)
                                 .arg(width)
                                 .arg(height));
}

}  // namespace decode_errors

}  // namespace hse
