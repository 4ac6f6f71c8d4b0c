/*
 * Loads the GraphicsMagick module on first need and passes decodes to it. loadedModule keeps
 * either the module or the reason it could not be loaded. Every later call reuses that result, and
 * a failed load is never retried. DecodeWithGraphicsMagick refuses coders outside MAGICK_CODERS
 * before it loads anything. RegisteredMagickCoders also triggers the load.
 */
#include "imaging/GraphicsMagick.h"

#include <QFileInfo>

#include <mutex>

#include "imaging/GraphicsMagickModule.h"
#include "platform/AppPaths.h"
#include "platform/ModuleLoader.h"

namespace hse {

namespace {

// The module is loaded once, on the first picture that needs it, and stays loaded.
struct MagickLoad {
    const MagickModule* module = nullptr;
    QString error;  // for the user, when the module could not be loaded
};

// std::call_once makes concurrent first callers wait for the single load, and they all see its
// finished result.
const MagickLoad& loadedModule() {
    static MagickLoad loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        // The loader's text names the library that is missing, as in
        // "libGraphicsMagick-Q16.so.3: cannot open shared object file".
        const ModuleTexts texts{
            QStringLiteral("The picture module %1 that reads this type of picture was not "
                           "found beside the program (looked in %2)."),
            QStringLiteral("The GraphicsMagick library that reads this type of picture could "
                           "not be loaded: %1"),
            QStringLiteral("The picture module %1 belongs to another version of this editor.")};
        const LoadedModule library =
            LoadModule(QStringLiteral(HSE_MAGICK_MODULE), GraphicsMagickModuleFolders(),
                       "hseGraphicsMagickModule", texts);
        // No entry point was found, so the loader's own text, which names what is missing, is what
        // the user sees.
        if (library.entry == nullptr) {
            loaded.error = library.error;
            return;
        }
        // The entry returns the module's description. A null result or a different
        // MAGICK_MODULE_VERSION is reported as a module of another version, naming its file.
        const MagickModule* module = reinterpret_cast<MagickModuleEntry>(library.entry)();
        if (module == nullptr || module->version != MAGICK_MODULE_VERSION) {
            loaded.error = texts.otherVersion.arg(library.file);
            return;
        }
        module->start(dataFolder());
        // The module is published only after start has run, so callers never get one that has not
        // been started.
        loaded.module = module;
    });
    return loaded;
}

bool isOurCoder(const char* name) {
    // The match is exact and case-sensitive: "bmp" is refused even though "BMP" is listed.
    for (const char* coder : MAGICK_CODERS) {
        if (qstrcmp(coder, name) == 0)
            return true;
    }
    return false;
}

}  // namespace

QStringList GraphicsMagickModuleFolders() {
    return ModuleFolders();
}

QString FindGraphicsMagickModule() {
    // The first folder, in GraphicsMagickModuleFolders order, that holds a regular file of that
    // name wins. The result is an empty QString when no folder has one.
    for (const QString& folder : GraphicsMagickModuleFolders()) {
        const QString file = folder + QLatin1Char('/') + QStringLiteral(HSE_MAGICK_MODULE);
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

DecodeResult DecodeWithGraphicsMagick(const QString& path, const char* coder,
                                      const MagickBounds& bounds, MagickAlpha alpha,
                                      const QString& typeName) {
    // This check comes first, so asking for an unknown coder never loads the module.
    if (!isOurCoder(coder))
        return {QImage(), QStringLiteral("This type of picture cannot be read.")};
    const MagickLoad& loaded = loadedModule();
    if (loaded.module == nullptr)
        return {QImage(), loaded.error};
    return loaded.module->decode(path, coder, bounds, alpha, typeName);
}

QStringList RegisteredMagickCoders() {
    const MagickLoad& loaded = loadedModule();
    return loaded.module != nullptr ? loaded.module->coders() : QStringList();
}

}  // namespace hse
