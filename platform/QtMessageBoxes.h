#pragma once

#include "platform/MessageBoxes.h"

class QWidget;

namespace hse {

// Message boxes shown with QMessageBox over the active window.
class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QString appTitle);
    MsgResult show(const QString& text, MsgButtons buttons, MsgIcon icon,
                   const QString& title = QString()) override;

private:
    QString appTitle_;
};

}  // namespace hse
