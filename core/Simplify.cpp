/*
 * Brings a closed outline down to a vertex budget by greedy refinement. Consecutive duplicates and
 * a closing repeat are dropped, and two far-apart anchors split the outline into two runs. A
 * max-heap of Spans then repeatedly takes the run whose furthest original point strays most and
 * keeps that point as a vertex, splitting the run in two. This stops at the budget or once no run
 * strays beyond the tolerance. The largest deviation left in the heap becomes the reported error.
 */
#include "core/Simplify.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <queue>

#include "core/Polygon.h"

namespace hse {

namespace {

// A run of the outline between two kept vertices, with the original point furthest from the
// straight edge that now stands for it.
struct Span {
    // A span from the far anchor to the end uses to = n, so index n reads back as point 0.
    std::size_t from, to;  // kept vertices; `to` may wrap past the end (indices modulo n)
    std::size_t furthest;
    double distance;
    bool operator<(const Span& other) const { return distance < other.distance; }
};

}  // namespace

SimplifiedOutline SimplifyOutline(const std::vector<HSPoint>& outline, int maxPoints,
                                  double tolerance) {
    std::vector<HSPoint> points;
    points.reserve(outline.size());
    for (const HSPoint& p : outline)
        if (points.empty() || !(points.back() == p))
            points.push_back(p);
    while (points.size() > 1 && points.back() == points.front())
        points.pop_back();
    const std::size_t n = points.size();
    if (n < 3 || maxPoints < 3)
        return {points, 0.0};

    // A run with no interior points keeps distance -1 and furthest = from, which the callers treat
    // as nothing left to split.
    auto span = [&](std::size_t from, std::size_t to) {
        Span s{from, to, from, -1.0};
        for (std::size_t i = from + 1; i < to; ++i) {
            const double d = DistanceToSegment(points[i % n].X, points[i % n].Y, points[from % n],
                                               points[to % n]);
            if (d > s.distance) {
                s.distance = d;
                s.furthest = i;
            }
        }
        return s;
    };

    // The two anchors: the first point and the one furthest from it.
    std::size_t far = 0;
    // A strict comparison keeps the first of several equally distant points.
    double farDistance = -1;
    for (std::size_t i = 1; i < n; ++i) {
        const double d =
            std::hypot(double(points[i].X) - points[0].X, double(points[i].Y) - points[0].Y);
        if (d > farDistance) {
            farDistance = d;
            far = i;
        }
    }
    std::vector<bool> kept(n, false);
    kept[0] = kept[far] = true;
    int count = 2;
    std::priority_queue<Span> spans;
    // Example: for the square (0,0),(10,0),(10,10),(0,10), far is 2, and each run's middle corner
    // lies 7.07 from its chord.
    for (const Span& s : {span(0, far), span(far, n)})
        if (s.distance >= 0)
            spans.push(s);

    while (!spans.empty() && count < maxPoints && spans.top().distance > tolerance) {
        const Span s = spans.top();
        spans.pop();
        kept[s.furthest % n] = true;
        ++count;
        for (const Span& part : {span(s.from, s.furthest), span(s.furthest, s.to)})
            if (part.distance >= 0)
                spans.push(part);
    }

    SimplifiedOutline result;
    // The heap's top is the largest deviation still unrepresented, or 0 when every run was
    // resolved.
    result.error = spans.empty() ? 0.0 : std::max(0.0, spans.top().distance);
    result.points.reserve(std::size_t(count));
    for (std::size_t i = 0; i < n; ++i)
        if (kept[i])
            result.points.push_back(points[i]);
    return result;
}

}  // namespace hse
