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
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

// The index of the filter chosen in the dialog when the file matches one of its patterns,
// else -1.
int ChosenFilter(const QFileDialog& dialog, const QString& filter, const QString& file) {
    const int index =
        ToQtFilter(filter).split(QStringLiteral(";;")).indexOf(dialog.selectedNameFilter());
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (index < 0 || 2 * index + 1 >= parts.size())
        return -1;
    const QString name = QFileInfo(file).fileName();
    for (const QString& pattern : parts[2 * index + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (QDir::match(pattern, name))  // ignores case
            return index;
    return -1;
}

std::optional<QString> runDialog(QFileDialog::AcceptMode mode, const QString& fileName,
                                 const QString& filter, const QString& folder,
                                 const QString& caption, int* chosenFilter) {
    QFileDialog dialog(QApplication::activeWindow());
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The editor asks about replacing files itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(ToQtFilter(filter));
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    if (chosenFilter)
        *chosenFilter = ChosenFilter(dialog, filter, dialog.selectedFiles().constFirst());
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtFileDialogs::open(const QString& fileName, const QString& filter,
                                           const QString& caption, int* chosenFilter) {
    return run(false, fileName, filter, caption, chosenFilter);
}

std::optional<QString> QtFileDialogs::save(const QString& fileName, const QString& filter,
                                           const QString& caption) {
    return run(true, fileName, filter, caption);
}

std::optional<QString> QtFileDialogs::run(bool save, const QString& fileName, const QString& filter,
                                          const QString& caption, int* chosenFilter) {
    // "BMP|*.BMP|..." -> "fileDialogs/BMP": one folder for each kind of file.
    const QString kind = filter.section(QLatin1Char('|'), 1, 1)
                             .section(QLatin1Char(';'), 0, 0)
                             .section(QLatin1Char('.'), -1)
                             .toUpper();
    const QString key = QStringLiteral("fileDialogs/") + kind;
    const QString folder = settings_ ? settings_->value(key).toString() : QString();
    std::optional<QString> chosen =
        runDialog(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen, fileName, filter,
                  folder, caption, chosenFilter);
    if (chosen && settings_)
        settings_->setValue(key, QFileInfo(*chosen).absolutePath());
    return chosen;
}

}  // namespace hse
