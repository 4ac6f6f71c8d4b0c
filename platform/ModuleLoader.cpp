/*
 * Finds a module file in an ordered list of folders, loads it with QLibrary and resolves one entry
 * function. Each failure becomes the matching user text: no file, a load that failed, or no entry
 * symbol. ModuleFolders gives the default order, with the installed library folder first.
 */
#include "platform/ModuleLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "platform/AppPaths.h"

namespace hse {

QStringList ModuleFolders() {
    const QString program = programFolder();
    // cleanPath folds the "/.." away, so a program in <prefix>/bin looks in
    // <prefix>/lib/hotspot-editor first.
    return {QDir::cleanPath(program + QStringLiteral("/../lib/hotspot-editor")), program};
}

LoadedModule LoadModule(const QString& name, const QStringList& folders, const char* entry,
                        const ModuleTexts& texts) {
    LoadedModule loaded;
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(name);
        if (QFileInfo(candidate).isFile()) {
            loaded.file = candidate;
            break;
        }
    }
    if (loaded.file.isEmpty()) {
        loaded.error = texts.notFound.arg(name, folders.join(QStringLiteral(", ")));
        return loaded;
    }
    // QLibrary unloads only when asked to, so the library stays once this object is gone.
    QLibrary library(loaded.file);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        loaded.error = texts.notLoaded.arg(library.errorString());
        return loaded;
    }
    // resolve gives null when the symbol is absent; the library has been loaded by then and stays
    // loaded.
    loaded.entry = library.resolve(entry);
    if (loaded.entry == nullptr)
        loaded.error = texts.otherVersion.arg(loaded.file);
    return loaded;
}

}  // namespace hse
