#pragma once

#include <QDockWidget>

class QUndoStack;
class QUndoView;

namespace hse {

// wndHistory: the document's steps in a list (lstHistory) that starts with "<Start>"; a click
// on a step takes the document there. A panel of the main window, docked beside the picture
// or floating: either way the main window's Undo and Redo keys work with the keyboard in it.
// The list is made when the panel is first shown (it starts hidden).
class HistoryWindow : public QDockWidget {
    Q_OBJECT
public:
    HistoryWindow(QUndoStack& stack, QWidget* parent);
    // Shows it in front, with the keyboard in its list.
    void bringUp();
    QUndoView* view();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QUndoStack& stack_;
    QUndoView* view_ = nullptr;
};

}  // namespace hse
