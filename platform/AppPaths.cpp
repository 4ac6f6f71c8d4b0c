#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hse {

QString programFolder() {
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString dataFolderFor(const QString& programFolder) {
    // HSE_DATA_DIR_FROM_BIN is the data folder relative to the program's folder, worked out by
    // the build from the install directories ("../share/hotspot-editor").
    return QDir::cleanPath(programFolder + QLatin1Char('/') +
                           QStringLiteral(HSE_DATA_DIR_FROM_BIN));
}

QString dataFolder() {
    return dataFolderFor(programFolder());
}

QString dataFilePath(const QString& name) {
    return dataFolder() + QLatin1Char('/') + name;
}

}  // namespace hse
