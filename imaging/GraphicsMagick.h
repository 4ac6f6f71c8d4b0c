#pragma once

#include <QString>
#include <QStringList>

#include "imaging/ImageDecoder.h"

namespace hse {

// The coders of GraphicsMagick this editor uses, and the only ones left registered once the
// library is set up.
inline constexpr const char* MAGICK_CODERS[] = {"BMP", "PCX", "PICT", "RLE", "TGA", "WMF", "WPG"};

// What to do with the alpha channel GraphicsMagick reports.
enum class MagickAlpha { AsDecoded, Opaque };

// What one decode may use. GraphicsMagick's limits are set to these before it reads a file,
// so that no header can make it reserve more.
struct MagickBounds {
    qint64 pixels = MAX_PICTURE_PIXELS;
    int width = MAX_PICTURE_SIDE;
    int height = MAX_PICTURE_SIDE;
    double density = 0;  // for metafiles: the dots per inch to draw at
};

// Decodes the first picture of path with GraphicsMagick's coder `coder` (one of MAGICK_CODERS),
// whatever the file's contents claim to be, within bounds. GraphicsMagick lives in a module of
// ours that is loaded, and the library set up, on first use, from the calling thread; when it
// cannot be loaded the reason names what is missing. typeName, when given, names the kind of
// picture in the reasons for the user in place of the coder's own name.
DecodeResult DecodeWithGraphicsMagick(const QString& path, const char* coder,
                                      const MagickBounds& bounds,
                                      MagickAlpha alpha = MagickAlpha::AsDecoded,
                                      const QString& typeName = QString());

// The coders registered with GraphicsMagick, after setting it up if needed; none when the
// module cannot be loaded.
QStringList RegisteredMagickCoders();

// Where the GraphicsMagick module is looked for, in this order: the library folder of an
// installed tree, then the program's own folder.
QStringList GraphicsMagickModuleFolders();

// The module's file, or an empty text when it is in none of those folders.
QString FindGraphicsMagickModule();

}  // namespace hse
