#pragma once

#include <QString>
#include <QStringList>

#include "imaging/GraphicsMagick.h"

namespace hse {

// What the GraphicsMagick module offers the editor. The module exports one C function,
// hseGraphicsMagickModule, that returns this table; the version guards against a module of
// another build.
inline constexpr int MAGICK_MODULE_VERSION = 1;

struct MagickModule {
    int version;
    // Called once, before anything else: the program's data folder, which holds the font map
    // for metafile text (type.mgk).
    void (*start)(const QString& dataFolder);
    DecodeResult (*decode)(const QString& path, const char* coder, const MagickBounds& bounds,
                           MagickAlpha alpha, const QString& typeName);
    QStringList (*coders)();
};

using MagickModuleEntry = const MagickModule* (*)();

}  // namespace hse
