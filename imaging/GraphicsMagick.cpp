#include "imaging/GraphicsMagick.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <mutex>

#include "imaging/GraphicsMagickModule.h"
#include "platform/AppPaths.h"

namespace hse {

namespace {

// The module is loaded once, on the first picture that needs it, and stays loaded.
struct LoadedModule {
    const MagickModule* module = nullptr;
    QString error;  // for the user, when the module could not be loaded
    // Never unloaded or deleted: the library keeps state and threads of its own.
    QLibrary* library = nullptr;
};

const LoadedModule& loadedModule() {
    static LoadedModule loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        const QString file = FindGraphicsMagickModule();
        if (file.isEmpty()) {
            loaded.error = QStringLiteral(
                               "The picture module %1 that reads this type of picture was not "
                               "found beside the program (looked in %2).")
                               .arg(QStringLiteral(HSE_MAGICK_MODULE),
                                    GraphicsMagickModuleFolders().join(QStringLiteral(", ")));
            return;
        }
        loaded.library = new QLibrary(file);
        QLibrary* library = loaded.library;
        library->setLoadHints(QLibrary::PreventUnloadHint);
        if (!library->load()) {
            // The loader's text names the library that is missing, as in
            // "libGraphicsMagick-Q16.so.3: cannot open shared object file".
            loaded.error = QStringLiteral(
                               "The GraphicsMagick library that reads this type of "
                               "picture could not be loaded: %1")
                               .arg(library->errorString());
            return;
        }
        const auto entry =
            reinterpret_cast<MagickModuleEntry>(library->resolve("hseGraphicsMagickModule"));
        const MagickModule* module = entry != nullptr ? entry() : nullptr;
        if (module == nullptr || module->version != MAGICK_MODULE_VERSION) {
            loaded.error = QStringLiteral(
                               "The picture module %1 belongs to another version of "
                               "this editor.")
                               .arg(file);
            return;
        }
        module->start(dataFolder());
        loaded.module = module;
    });
    return loaded;
}

bool isOurCoder(const char* name) {
    for (const char* coder : MAGICK_CODERS) {
        if (qstrcmp(coder, name) == 0)
            return true;
    }
    return false;
}

}  // namespace

QStringList GraphicsMagickModuleFolders() {
    const QString program = programFolder();
    return {QDir::cleanPath(program + QStringLiteral("/../lib/hotspot-editor")), program};
}

QString FindGraphicsMagickModule() {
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
    if (!isOurCoder(coder))
        return {QImage(), QStringLiteral("This type of picture cannot be read.")};
    const LoadedModule& loaded = loadedModule();
    if (loaded.module == nullptr)
        return {QImage(), loaded.error};
    return loaded.module->decode(path, coder, bounds, alpha, typeName);
}

QStringList RegisteredMagickCoders() {
    const LoadedModule& loaded = loadedModule();
    return loaded.module != nullptr ? loaded.module->coders() : QStringList();
}

}  // namespace hse
