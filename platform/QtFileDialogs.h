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
    std::optional<FileChoice> openChoosingType(const QString& fileName, const QString& filter,
                                               const QString& caption = QString()) override;
    std::optional<FileChoice> saveChoosingType(const QString& fileName, const QString& filter,
                                               const QString& caption = QString()) override;

private:
    std::optional<FileChoice> run(bool save, const QString& fileName, const QString& filter,
                                  const QString& caption);

    QSettings* settings_;
};

}  // namespace hse
