#pragma once

#include "platform/FileDialogs.h"

class QWidget;

namespace hse {

// File dialogs shown with QFileDialog (Qt's own dialog, so patterns match without case).
class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> open(const QString& fileName, const QString& filter) override;
    std::optional<QString> save(const QString& fileName, const QString& filter) override;
};

}  // namespace hse
