#pragma once

#include <QWidget>

class QUndoStack;

namespace hse {

// wndHistory: the document's steps in a list (lstHistory) that starts with "<Start>"; a click
// on a step takes the document there. A window of its own beside the main window.
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    HistoryWindow(QUndoStack& stack, QWidget* parent);
    // Shows it in front, with the keyboard.
    void bringUp();
};

}  // namespace hse
