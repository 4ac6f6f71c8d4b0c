/*
 * A dock panel that shows the undo stack in a QUndoView built on first use. view() makes the list
 * the first time it is called, and showEvent calls it so the list exists before the panel first
 * appears.
 */
#include "shell/HistoryWindow.h"

#include <QUndoStack>
#include <QUndoView>

namespace hse {

HistoryWindow::HistoryWindow(QUndoStack& stack, QWidget* parent)
    : QDockWidget(QStringLiteral("History"), parent), stack_(stack) {
    setObjectName(QStringLiteral("wndHistory"));
}

QUndoView* HistoryWindow::view() {
    if (!view_) {
        view_ = new QUndoView(&stack_, this);
        view_->setObjectName(QStringLiteral("lstHistory"));
        view_->setEmptyLabel(QStringLiteral("<Start>"));
        view_->setAccessibleName(QStringLiteral("History"));
        setWidget(view_);
    }
    return view_;
}

void HistoryWindow::showEvent(QShowEvent* event) {
    view();
    QDockWidget::showEvent(event);
}

void HistoryWindow::bringUp() {
    show();
    raise();
    // A floating panel is a top-level window of its own and must be activated before it can take
    // the keyboard.
    if (isFloating())
        activateWindow();
    view()->setFocus(Qt::OtherFocusReason);
}

}  // namespace hse
