#pragma once

#include <vector>

#include "core/HotSpotTypes.h"

namespace hse {

// Polygons for the shapes a user drags out, and numeric changes of whole polygons. Corners are
// whole picture pixels, as a hotspot's points are.

// A shape's polygon and how far the true shape strays from it, in picture pixels.
struct ShapePolygon {
    std::vector<HSPoint> points;  // not closed by a repeated point
    double error = 0;
};

// The ellipse that fills the box from (left, top) to (right, bottom), edges included, as the
// fewest corners (at least 4, at most maxPoints) that keep every point of the true ellipse
// within maxError of the polygon; maxPoints corners when no count within the budget does.
// Corners lie a little outside the curve where that halves the error, so the polygon is as
// much outside the ellipse as inside it. A box of no width or height gives its line's ends.
ShapePolygon EllipsePolygon(double left, double top, double right, double bottom,
                            int maxPoints = MAX_POINTS, double maxError = 0.5);

// The rectangle with opposite corners a and b, clockwise from the top-left corner on screen.
std::vector<HSPoint> RectanglePolygon(HSPoint a, HSPoint b);

// The box dragged from `anchor` to `pointer` made square, as Shift does: the longer side wins
// and the square grows from the anchor towards the pointer.
HSPoint SquareCorner(HSPoint anchor, HSPoint pointer);

// A numeric change of points: scaled about the area's origin, then moved.
struct PointTransform {
    double scaleX = 1;
    double scaleY = 1;
    double offsetX = 0;
    double offsetY = 0;
    friend bool operator==(const PointTransform&, const PointTransform&) = default;
};

// The point scaled about the area's origin by (scaleX, scaleY), then moved by
// (offsetX, offsetY), rounded once (half away from zero) and clamped into the area of
// width × height.
HSPoint TransformPoint(HSPoint p, double scaleX, double scaleY, double offsetX, double offsetY,
                       int width, int height);

// A side of the area scaled by scale, rounded half away from zero, kept within 1..32767.
int ScaledSide(int side, double scale);

// Transforms every point as TransformPoint does: refitting hotspots to new artwork of another
// size.
void TransformPoints(HotSpotType& h, double scaleX, double scaleY, double offsetX, double offsetY,
                     int width, int height);

}  // namespace hse
