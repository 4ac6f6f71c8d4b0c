#pragma once

#include <optional>

#include <QString>

namespace hse {

// Open and save file dialogs. The filter uses the "desc|pattern|desc|pattern" form, patterns
// separated by ";" ("JPEG|*.JPG;*.JIF"); matching ignores case. nullopt means cancelled. An
// empty caption leaves the dialog's own ("Open", "Save As"). Where open is given chosenFilter,
// it sets it to the index (from 0) of the filter the user chose, when the chosen file matches
// it, else to -1.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<QString> open(const QString& fileName, const QString& filter,
                                        const QString& caption = QString(),
                                        int* chosenFilter = nullptr) = 0;
    virtual std::optional<QString> save(const QString& fileName, const QString& filter,
                                        const QString& caption = QString()) = 0;
};

// "JPEG|*.JPG;*.JIF|PNG|*.PNG" -> "JPEG (*.JPG *.JIF);;PNG (*.PNG)".
QString ToQtFilter(const QString& filter);

}  // namespace hse
