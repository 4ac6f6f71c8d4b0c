#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace hse {

// What the user chose in a file dialog: the file, and the type that was selected in it (the
// description of the filter's entry, "JSON" in "HTML image map|*.HTML|JSON|*.JSON").
struct FileChoice {
    QString path;
    QString type;
};

// Open and save file dialogs. The filter uses the "desc|pattern|desc|pattern" form, patterns
// separated by ";" ("JPEG|*.JPG;*.JIF"); matching ignores case. nullopt means cancelled. An
// empty caption leaves the dialog's own ("Open", "Save As").
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // The file alone, where the type chosen does not matter.
    std::optional<QString> open(const QString& fileName, const QString& filter,
                                const QString& caption = QString()) {
        return pathOf(openChoosingType(fileName, filter, caption));
    }
    std::optional<QString> save(const QString& fileName, const QString& filter,
                                const QString& caption = QString()) {
        return pathOf(saveChoosingType(fileName, filter, caption));
    }

    // The file and the type the user left selected; the dialog starts on the filter's first.
    virtual std::optional<FileChoice> openChoosingType(const QString& fileName,
                                                       const QString& filter,
                                                       const QString& caption = QString()) = 0;
    virtual std::optional<FileChoice> saveChoosingType(const QString& fileName,
                                                       const QString& filter,
                                                       const QString& caption = QString()) = 0;

private:
    static std::optional<QString> pathOf(const std::optional<FileChoice>& choice) {
        return choice ? std::optional<QString>(choice->path) : std::nullopt;
    }
};

// "JPEG|*.JPG;*.JIF|PNG|*.PNG" -> "JPEG (*.JPG *.JIF);;PNG (*.PNG)".
QString ToQtFilter(const QString& filter);

// The descriptions of a filter's entries, in order: "JPEG|*.JPG;*.JIF|PNG|*.PNG" -> JPEG, PNG.
QStringList FilterTypes(const QString& filter);

// The index (from 0) of the entry of `filter` described by `type` when the file name of `path`
// matches one of that entry's patterns (ignoring case), else -1: the type a user chose counts
// only for a file it shows.
int MatchingFilterEntry(const QString& filter, const QString& type, const QString& path);

}  // namespace hse
