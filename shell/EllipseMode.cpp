#include "shell/EllipseMode.h"

namespace hse {

QString EllipseMode::instruction() const {
    return QStringLiteral(
        "Drag across the box the ellipse fills;\nShift keeps a circle, Ctrl does not snap.\nESC "
        "takes back the drag, or leaves the tool.\nPress F1 for help.");
}

void EllipseMode::begin(HSPoint anchor) {
    ellipse_ = {{anchor}, 0};
}

void EllipseMode::follow(HSPoint at, Qt::KeyboardModifiers modifiers) {
    const AreaSize a = area();
    const HSPoint corner =
        modifiers & Qt::ShiftModifier ? SquareWithinArea(anchor(), at, a.width, a.height) : at;
    // The box's corners are pixels, so the ellipse runs through the middles of its edge pixels.
    ellipse_ = EllipsePolygon(anchor().X, anchor().Y, corner.X, corner.Y);
    showOutline(ellipse_.points);
    showPointCount(int(Tidied(ellipse_.points, a).size()));
}

}  // namespace hse
