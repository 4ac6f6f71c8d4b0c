#pragma once

#include "core/HotSpotTypes.h"

namespace hse {

// Which pixels belong to a segment and to a hotspot. The outline drawing and the hit test
// both use these, so a pixel the user sees on an outline is a pixel a click there finds.

// Calls f(x, y) for every pixel of the segment from a to b, a included and b excluded, so
// that two segments meeting at a vertex never cover it twice. A segment whose ends are the
// same pixel covers nothing. Pixels follow the major axis, one per step; the minor coordinate
// rounds half up from the end with the smaller major coordinate, so the pixels do not depend
// on the direction the segment is drawn in, only the excluded end does.
template <class F>
void ForEachSegmentPixel(HSPoint a, HSPoint b, F&& f);

// True when (x, y) is a pixel of the segment from a to b, both ends included.
bool SegmentHasPixel(HSPoint a, HSPoint b, int x, int y);

// Whether pixel (x, y) lies in the polygon through points[0..count-1], closed from the last
// point back to the first: inside by the even-odd rule, or on one of its edges. A polygon of
// fewer than three points has no area and contains nothing.
bool PolygonContainsPixel(const HSPoint* points, int count, int x, int y);

// The distance from (x, y) to the segment from a to b, in pixels.
double DistanceToSegment(double x, double y, HSPoint a, HSPoint b);

// The smallest box holding a run of points, its edges included.
struct PointBox {
    int left, top, right, bottom;

    bool contains(double x, double y, double margin = 0) const {
        return x >= left - margin && x <= right + margin && y >= top - margin &&
               y <= bottom + margin;
    }
};

// The box of points[0..count-1]; count must be at least one. A straight pass the compiler
// vectorises, cheap enough to spare most polygons of a large table a walk of their edges.
PointBox BoxOfPoints(const HSPoint* points, int count);

}  // namespace hse

#include "core/Polygon.inl"
