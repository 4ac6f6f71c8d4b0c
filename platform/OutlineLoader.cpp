#include "platform/OutlineLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "platform/AppPaths.h"

namespace hse {

OutlineEngineLoad LoadOutlineEngineFrom(const QStringList& folders) {
    const QString name = QStringLiteral(HSE_OUTLINE_MODULE);
    QString file;
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(name);
        if (QFileInfo(candidate).isFile()) {
            file = candidate;
            break;
        }
    }
    if (file.isEmpty())
        return {nullptr, QStringLiteral("The outline tools need the module %1, which was not found "
                                        "beside the program (looked in %2).")
                             .arg(name, folders.join(QStringLiteral(", ")))};
    // The library stays loaded once this object is gone (OpenCV keeps threads and state of its
    // own): QLibrary unloads only when asked to.
    QLibrary library(file);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        // The loader's text names the library that is missing, as in
        // "libopencv_imgproc.so.406: cannot open shared object file".
        return {nullptr, QStringLiteral("The outline tools need OpenCV's image processing "
                                        "library, which could not be loaded: %1")
                             .arg(library.errorString())};
    const auto entry = reinterpret_cast<outline::EngineEntry>(library.resolve("hseOutlineEngine"));
    const outline::Engine* engine = entry != nullptr ? entry(outline::ENGINE_VERSION) : nullptr;
    if (engine == nullptr)
        return {nullptr,
                QStringLiteral("The outline module %1 belongs to another version of this editor.")
                    .arg(file)};
    return {engine, QString()};
}

const OutlineEngineLoad& LoadOutlineEngine() {
    // Loaded on the interface thread, the first time a tool asks.
    static const OutlineEngineLoad loaded = [] {
        const QString program = programFolder();
        return LoadOutlineEngineFrom(
            {QDir::cleanPath(program + QStringLiteral("/../lib/hotspot-editor")), program});
    }();
    return loaded;
}

}  // namespace hse
