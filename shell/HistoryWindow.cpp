#include "shell/HistoryWindow.h"

#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

namespace hse {

HistoryWindow::HistoryWindow(QUndoStack& stack, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("wndHistory"));
    setWindowTitle(QStringLiteral("History"));
    auto* view = new QUndoView(&stack, this);
    view->setObjectName(QStringLiteral("lstHistory"));
    view->setEmptyLabel(QStringLiteral("<Start>"));
    view->setAccessibleName(QStringLiteral("History"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view);
    resize(320, 360);
}

void HistoryWindow::bringUp() {
    show();
    raise();
    activateWindow();
}

}  // namespace hse
