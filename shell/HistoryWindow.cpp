#include "shell/HistoryWindow.h"

#include <QUndoStack>
#include <QUndoView>

namespace hse {

HistoryWindow::HistoryWindow(QUndoStack& stack, QWidget* parent)
    : QDockWidget(QStringLiteral("History"), parent) {
    setObjectName(QStringLiteral("wndHistory"));
    view_ = new QUndoView(&stack, this);
    view_->setObjectName(QStringLiteral("lstHistory"));
    view_->setEmptyLabel(QStringLiteral("<Start>"));
    view_->setAccessibleName(QStringLiteral("History"));
    setWidget(view_);
}

void HistoryWindow::bringUp() {
    show();
    raise();
    if (isFloating())
        activateWindow();
    view_->setFocus(Qt::OtherFocusReason);
}

}  // namespace hse
