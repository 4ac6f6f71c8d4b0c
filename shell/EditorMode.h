#pragma once

#include <QPointF>
#include <QString>
#include <Qt>

#include "shell/EditorState.h"

namespace hse {

class MainWindow;

// A pointer event on the picture box, in picture pixels.
struct PointerInput {
    double x = 0;
    double y = 0;
    // The same place on the picture box, in screen pixels (the widget's coordinates): zoomed,
    // x and y name only the picture pixel, and distances measured on the screen need this.
    QPointF widget;
    Qt::MouseButton button = Qt::NoButton;  // the button pressed or released
    Qt::MouseButtons buttons;               // the buttons held
    Qt::KeyboardModifiers modifiers;
};

// A key pressed on the picture box: the Qt key with its modifiers, and the character it
// produced (Escape is 27; 0 when the key produces none, or with Ctrl or Alt held).
struct KeyInput {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    int character = 0;
};

// One of the editor's modes, as a tool: the main window holds the current one and hands it
// the picture box's events. Entering and leaving are written once, here; every way into or
// out of a mode goes through MainWindow::setMode, which calls them.
class EditorMode {
public:
    explicit EditorMode(MainWindow& editor) : editor_(editor) {}
    virtual ~EditorMode() = default;
    EditorMode(const EditorMode&) = delete;
    EditorMode& operator=(const EditorMode&) = delete;

    virtual Mode mode() const = 0;
    virtual void enter() {}
    virtual void leave() {}

    // The picture box's events. The base runs the picture box's own handlers, which keep
    // the pointer position in every mode and capture points in Create mode.
    virtual void pointerMoved(const PointerInput& p);
    virtual void pressed(const PointerInput& p);
    virtual void released(const PointerInput&) {}
    virtual void doubleClicked(const PointerInput&) {}
    // The pointer has left the picture box.
    virtual void pointerLeft() {}
    // True when the mode used the key; a key it leaves goes on to the window around it.
    virtual bool keyPressed(const KeyInput& k);

    // The main window's help topic while the mode is current.
    virtual int helpTopic() const = 0;
    // The instruction text the mode shows when it is entered ("" for none).
    virtual QString instruction() const { return {}; }

protected:
    MainWindow& editor_;
};

}  // namespace hse
