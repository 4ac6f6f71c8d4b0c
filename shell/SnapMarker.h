#pragma once

#include <QPoint>

class QPainter;

namespace hse {

// The marker of the place a dragged corner or shape snaps to: a diamond round the widget
// pixel `at`, with a shadow, and a dot in it when the target is a corner (not an edge).
// Drawn with the painter's clip and transform as they are.
void PaintSnapMarker(QPainter& painter, QPoint at, bool onCorner);

}  // namespace hse
