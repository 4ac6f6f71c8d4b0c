#include "shell/FreehandMode.h"

#include "core/Simplify.h"
#include "shell/PictureBox.h"

namespace hse {

QString FreehandMode::instruction() const {
    return QStringLiteral(
        "Draw round the area with the button held;\nletting go closes the lasso. Ctrl does not "
        "snap.\nESC takes back the drawing, or leaves the tool.\nPress F1 for help.");
}

void FreehandMode::begin(HSPoint anchor) {
    stroke_.assign(1, anchor);
}

void FreehandMode::follow(HSPoint at, Qt::KeyboardModifiers) {
    if (at == stroke_.back())
        return;
    // The stroke grows by one segment, and the line that closes it moves to the new end: the
    // old closing line drawn again goes, pixel for pixel. A stroke of one segment has no
    // closing line (drawn back over the segment, it would invert its pixels back).
    if (PictureBox* b = box()) {
        const HSPoint first = stroke_.front(), last = stroke_.back();
        if (stroke_.size() >= 3)
            b->InvertLine(last, first);
        b->InvertLine(last, at);
        if (stroke_.size() >= 2)
            b->InvertLine(at, first);
    }
    stroke_.push_back(at);
}

ShapePolygon FreehandMode::result() const {
    const SimplifiedOutline simple = SimplifyOutline(stroke_, MAX_POINTS, TOLERANCE);
    return {simple.points, simple.error};
}

}  // namespace hse
