#pragma once

#include "platform/FileDialogs.h"

class QSettings;
class QWidget;

namespace hse {

// File dialogs shown with QFileDialog (Qt's own dialog, so patterns match without case).
// With settings, each kind of file (the filter's first pattern) starts in the folder its last
// choice was in, also in a later run.
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QSettings* settings = nullptr) : settings_(settings) {}
    std::optional<QString> open(const QString& fileName, const QString& filter,
                                const QString& caption = QString(),
                                int* chosenFilter = nullptr) override;
    std::optional<QString> save(const QString& fileName, const QString& filter,
                                const QString& caption = QString()) override;

private:
    std::optional<QString> run(bool save, const QString& fileName, const QString& filter,
                               const QString& caption, int* chosenFilter = nullptr);

    QSettings* settings_;
};

}  // namespace hse
