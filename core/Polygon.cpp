/*
 * Decides which pixels belong to a segment or a polygon, and measures how far a point lies from a
 * segment. PolygonContainsPixel walks each edge once. It accepts a pixel that SegmentHasPixel
 * finds on the edge, and otherwise flips an even-odd flag for each edge that crosses the pixel's
 * row to its right.
 */
#include "core/Polygon.h"

#include <algorithm>
#include <cmath>

#include <cstdlib>

namespace hse {

bool SegmentHasPixel(HSPoint a, HSPoint b, int x, int y) {
    const int64_t adx = std::llabs(int64_t(b.X) - a.X);
    const int64_t ady = std::llabs(int64_t(b.Y) - a.Y);
    if (adx == 0 && ady == 0)
        return x == a.X && y == a.Y;
    if (adx >= ady) {
        // Stepping from the end with the smaller major coordinate makes the answer the same
        // whichever way the segment runs.
        const HSPoint s = a.X <= b.X ? a : b, e = a.X <= b.X ? b : a;
        const int64_t step = int64_t(x) - s.X;
        // step must fall within the segment's 0..adx major steps; a pixel beyond either end is
        // rejected before its minor coordinate is compared.
        return step >= 0 && step <= adx && detail::MinorAt(s.Y, int64_t(e.Y) - s.Y, adx, step) == y;
    }
    const HSPoint s = a.Y <= b.Y ? a : b, e = a.Y <= b.Y ? b : a;
    const int64_t step = int64_t(y) - s.Y;
    return step >= 0 && step <= ady && detail::MinorAt(s.X, int64_t(e.X) - s.X, ady, step) == x;
}

bool PolygonContainsPixel(const HSPoint* points, int count, int x, int y) {
    if (count < 3)
        return false;
    bool inside = false;
    // j trails i, so the first pass takes the closing edge from the last point back to the first.
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const HSPoint& p = points[i];
        const HSPoint& q = points[j];
        // Cheap rejection before the exact edge test: the pixel must lie in the edge's box.
        const int minX = p.X < q.X ? p.X : q.X, maxX = p.X < q.X ? q.X : p.X;
        const int minY = p.Y < q.Y ? p.Y : q.Y, maxY = p.Y < q.Y ? q.Y : p.Y;
        if (x >= minX && x <= maxX && y >= minY && y <= maxY && SegmentHasPixel(p, q, x, y))
            return true;
        // An edge counts only when exactly one end has Y greater than the row. For y = 5, an edge
        // from Y 5 to 8 counts and one from 5 to 2 does not, so a vertex lying on the row is
        // crossed once.
        if ((p.Y > y) != (q.Y > y)) {
            // The edge test above has taken the pixels the crossing could be off for.
            const double crossX = detail::RowCrossingX(p, q, y);
            if (x < crossX)
                inside = !inside;
        }
    }
    return inside;
}

double DistanceToSegment(double x, double y, HSPoint a, HSPoint b) {
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const double qx = x - a.X, qy = y - a.Y;
    const double length2 = dx * dx + dy * dy;
    // A zero-length segment gives t = 0, so the distance is measured to a.
    const double t = length2 > 0 ? std::clamp((qx * dx + qy * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(qx - t * dx, qy - t * dy);
}

}  // namespace hse
