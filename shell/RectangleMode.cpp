/*
 * Tracks the dragged corner of the Rectangle tool against the anchor ShapeMode keeps. It shows a
 * four-point outline while dragging and yields the rectangle as the result polygon.
 */
#include "shell/RectangleMode.h"

namespace hse {

QString RectangleMode::instruction() const {
    return QStringLiteral(
        "Drag from one corner of the rectangle to the other;\nShift keeps a square, Ctrl does "
        "not snap.\nESC takes back the drag, or leaves the tool.\nPress F1 for help.");
}

void RectangleMode::begin(HSPoint anchor) {
    corner_ = anchor;
}

void RectangleMode::follow(HSPoint at, Qt::KeyboardModifiers modifiers) {
    const AreaSize a = area();
    // With Shift the corner is moved so the shape is a square kept within the area's width and
    // height.
    corner_ =
        modifiers & Qt::ShiftModifier ? SquareWithinArea(anchor(), at, a.width, a.height) : at;
    showOutline(RectanglePolygon(anchor(), corner_));
    showPointCount(4);
}

ShapePolygon RectangleMode::result() const {
    return {RectanglePolygon(anchor(), corner_), 0};
}

}  // namespace hse
