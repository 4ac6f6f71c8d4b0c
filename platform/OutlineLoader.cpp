#include "platform/OutlineLoader.h"

#include "platform/ModuleLoader.h"

namespace hse {

OutlineEngineLoad LoadOutlineEngineFrom(const QStringList& folders) {
    // The loader's text names the library that is missing, as in
    // "libopencv_imgproc.so.406: cannot open shared object file".
    const ModuleTexts texts{
        QStringLiteral("The outline tools need the module %1, which was not found beside the "
                       "program (looked in %2)."),
        QStringLiteral("The outline tools need OpenCV's image processing library, which could "
                       "not be loaded: %1"),
        QStringLiteral("The outline module %1 belongs to another version of this editor.")};
    const LoadedModule module =
        LoadModule(QStringLiteral(HSE_OUTLINE_MODULE), folders, "hseOutlineEngine", texts);
    if (module.entry == nullptr)
        return {nullptr, module.error};
    const auto entry = reinterpret_cast<outline::EngineEntry>(module.entry);
    const outline::Engine* engine = entry(outline::ENGINE_VERSION);
    if (engine == nullptr)
        return {nullptr, texts.otherVersion.arg(module.file)};
    return {engine, QString()};
}

const OutlineEngineLoad& LoadOutlineEngine() {
    // Loaded on the interface thread, the first time a tool asks.
    static const OutlineEngineLoad loaded = LoadOutlineEngineFrom(ModuleFolders());
    return loaded;
}

}  // namespace hse
