#pragma once

#include <QPointF>
#include <Qt>

namespace hse {

// A pointer event on the picture box, whole: where it is in picture pixels and on the screen,
// the button it is about, the buttons held and the modifier keys.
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

}  // namespace hse
