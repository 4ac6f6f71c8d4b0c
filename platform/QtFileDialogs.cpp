/*
 * Converts the editor's "Name|patterns|Name|patterns" filter strings into Qt's "Name
 * (patterns);;..." form and runs a non-native QFileDialog for opening or saving. The chosen Qt
 * filter is mapped back to the type name at the same position. run keys a QSettings entry on the
 * upper-cased extension of the filter's first pattern, starts the dialog in the folder stored
 * there, and stores the chosen file's folder after an accepted choice.
 */
#include "platform/QtFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace hse {

QString ToQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are read in (name, patterns) pairs, and the i + 1 bound drops a trailing name that has
    // no patterns. Example: "BMP|*.bmp;*.dib|All|*.*" gives "BMP (*.bmp *.dib);;All (*.*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QStringList FilterTypes(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList types;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        types << parts[i];
    return types;
}

// Gives the position of type among the filter's names when path's file name matches one of that
// type's patterns, and -1 otherwise or when type is unknown. Example: type "BMP" with the filter
// above and "a.BMP" gives 0.
int MatchingFilterEntry(const QString& filter, const QString& type, const QString& path) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    const int index = int(FilterTypes(filter).indexOf(type));
    if (index < 0 || 2 * index + 1 >= parts.size())
        return -1;
    const QString name = QFileInfo(path).fileName();
    for (const QString& pattern : parts[2 * index + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (QDir::match(pattern, name))  // ignores case
            return index;
    return -1;
}

namespace {

std::optional<FileChoice> runDialog(QFileDialog::AcceptMode mode, const QString& fileName,
                                    const QString& filter, const QString& folder,
                                    const QString& caption) {
    // The dialog is parented to whichever window is active, so it is modal over it.
    QFileDialog dialog(QApplication::activeWindow());
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The editor asks about replacing files itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString qtFilter = ToQtFilter(filter);
    dialog.setNameFilter(qtFilter);
    // Without CaseSensitive the listing shows A.BMP under a *.bmp pattern too.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    // A cancelled dialog, or one with no selection, gives nullopt, and run then stores no folder.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The entries are in the same order in both forms.
    const qsizetype chosen =
        qtFilter.split(QStringLiteral(";;")).indexOf(dialog.selectedNameFilter());
    // A selected filter not found among the converted entries (index -1) falls back to the first
    // type name.
    return FileChoice{dialog.selectedFiles().constFirst(),
                      FilterTypes(filter).value(chosen < 0 ? 0 : chosen)};
}

}  // namespace

std::optional<FileChoice> QtFileDialogs::openChoosingType(const QString& fileName,
                                                          const QString& filter,
                                                          const QString& caption) {
    return run(false, fileName, filter, caption);
}

std::optional<FileChoice> QtFileDialogs::saveChoosingType(const QString& fileName,
                                                          const QString& filter,
                                                          const QString& caption) {
    return run(true, fileName, filter, caption);
}

std::optional<FileChoice> QtFileDialogs::run(bool save, const QString& fileName,
                                             const QString& filter, const QString& caption) {
    // "BMP|*.BMP|..." -> "fileDialogs/BMP": one folder for each kind of file.
    const QString kind = filter.section(QLatin1Char('|'), 1, 1)
                             .section(QLatin1Char(';'), 0, 0)
                             .section(QLatin1Char('.'), -1)
                             .toUpper();
    // An empty filter gives an empty kind, so every such dialog shares the one key "fileDialogs/".
    const QString key = QStringLiteral("fileDialogs/") + kind;
    // Without settings the folder is empty, and runDialog then leaves the dialog's own starting
    // directory.
    const QString folder = settings_ ? settings_->value(key).toString() : QString();
    std::optional<FileChoice> chosen =
        runDialog(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen, fileName, filter,
                  folder, caption);
    if (chosen && settings_)
        settings_->setValue(key, QFileInfo(chosen->path).absolutePath());
    return chosen;
}

}  // namespace hse
