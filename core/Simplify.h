#pragma once

#include <vector>

#include "core/HotSpotTypes.h"

namespace hse {

// A closed outline brought down to a vertex budget, and how far it strays from the original.
struct SimplifiedOutline {
    std::vector<HSPoint> points;  // in the original's order, never closed by a repeated point
    // The largest distance, in pixels, of any original point from the simplified outline.
    double error = 0;
};

// Simplifies the closed outline through `outline` (the last point joins the first; a repeated
// closing point is ignored) to at most `maxPoints` vertices, each one of the original points.
// Vertices are added where the outline strays furthest (Douglas-Peucker, refined one vertex at a
// time), so the result has the smallest error this method reaches within the budget; it stops
// early once no original point is further than `tolerance` from the outline, so a tolerance of 0
// keeps only the vertices that change the shape, and a tolerance of 1 the fewest points a
// one-pixel error needs. Outlines of fewer than three distinct points come back as they are.
// Every wand, trace, freehand stroke and long imported polygon is brought within the hotspot
// record's points by this one function.
SimplifiedOutline SimplifyOutline(const std::vector<HSPoint>& outline, int maxPoints = MAX_POINTS,
                                  double tolerance = 0.0);

}  // namespace hse
