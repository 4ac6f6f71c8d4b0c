#include "core/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Polygon.h"
#include "core/PolygonEdit.h"

namespace hse {

namespace {

constexpr double PI = 3.14159265358979323846;

int Round(double v) {
    // Far outside the 16-bit area anyway: kept within int before rounding.
    return int(std::lround(std::clamp(v, -1e9, 1e9)));
}

struct Ellipse {
    double cx, cy, rx, ry;
    double x(double t) const { return cx + rx * std::cos(t); }
    double y(double t) const { return cy + ry * std::sin(t); }
};

// n corners at equal steps of the ellipse's angle, pushed out by `grow`, rounded to pixels.
std::vector<HSPoint> Corners(const Ellipse& e, int n, double grow) {
    std::vector<HSPoint> corners;
    corners.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const double t = 2 * PI * i / n;
        const HSPoint p{Round(e.cx + grow * e.rx * std::cos(t)),
                        Round(e.cy + grow * e.ry * std::sin(t))};
        if (corners.empty() || !(corners.back() == p))
            corners.push_back(p);
    }
    while (corners.size() > 1 && corners.back() == corners.front())
        corners.pop_back();
    return corners;
}

// The largest distance of the true ellipse from the polygon of n corners made by Corners():
// the curve is walked in small steps, each measured against the edges of its own stretch.
// Measuring stops once the error passes `enough`, when only whether it does matters.
double Error(const Ellipse& e, const std::vector<HSPoint>& corners, int n, double enough) {
    const int count = int(corners.size());
    if (count < 3)
        return INFINITY;
    const double perimeter = 2 * PI * std::sqrt((e.rx * e.rx + e.ry * e.ry) / 2);
    const int samples = std::clamp(int(perimeter * 4), 4 * n, 20000);
    double worst = 0;
    for (int s = 0; s < samples; ++s) {
        const double t = 2 * PI * s / samples;
        // The corner this stretch of the curve starts from, and its neighbours, since
        // rounding can move a corner past the sample's edge.
        const int at = std::min(int(double(s) * count / samples), count - 1);
        double nearest = INFINITY;
        for (int k = -1; k <= 1; ++k) {
            const int i = (at + k + count) % count;
            nearest = std::min(
                nearest, DistanceToSegment(e.x(t), e.y(t), corners[i], corners[(i + 1) % count]));
        }
        worst = std::max(worst, nearest);
        if (worst > enough)
            return worst;
    }
    return worst;
}

}  // namespace

ShapePolygon EllipsePolygon(double left, double top, double right, double bottom, int maxPoints,
                            double maxError) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const Ellipse e{(left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2};
    if (e.rx <= 0 || e.ry <= 0) {
        ShapePolygon line{{HSPoint{Round(left), Round(top)}}, 0};
        if (!(HSPoint{Round(right), Round(bottom)} == line.points.front()))
            line.points.push_back({Round(right), Round(bottom)});
        return line;
    }
    maxPoints = std::max(maxPoints, 4);
    ShapePolygon best;
    for (int n = 4; n <= maxPoints; ++n) {
        // Corners on the curve, or pushed out so the edges' middles fall as far inside.
        best.error = INFINITY;
        const double straddle = 2 / (1 + std::cos(PI / n));
        for (double grow : {straddle, 1.0}) {
            std::vector<HSPoint> corners = Corners(e, n, grow);
            const double error = Error(e, corners, n, n < maxPoints ? maxError : double(INFINITY));
            if (error < best.error)
                best = {std::move(corners), error};
        }
        // Past a few hundred pixels, corners rounded to whole pixels alone can stray further:
        // then the whole budget is used.
        if (best.error <= maxError)
            break;
    }
    return best;
}

std::vector<HSPoint> RectanglePolygon(HSPoint a, HSPoint b) {
    const int left = std::min(a.X, b.X), right = std::max(a.X, b.X);
    const int top = std::min(a.Y, b.Y), bottom = std::max(a.Y, b.Y);
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

HSPoint SquareCorner(HSPoint anchor, HSPoint pointer) {
    const int dx = pointer.X - anchor.X, dy = pointer.Y - anchor.Y;
    const int side = std::max(std::abs(dx), std::abs(dy));
    return {anchor.X + (dx < 0 ? -side : side), anchor.Y + (dy < 0 ? -side : side)};
}

HSPoint TransformPoint(HSPoint p, double scaleX, double scaleY, double offsetX, double offsetY,
                       int width, int height) {
    return ClampToArea({Round(p.X * scaleX + offsetX), Round(p.Y * scaleY + offsetY)}, width,
                       height);
}

int ScaledSide(int side, double scale) {
    return std::clamp(Round(side * scale), 1, 32767);
}

void TransformPoints(HotSpotType& h, double scaleX, double scaleY, double offsetX, double offsetY,
                     int width, int height) {
    const int count = std::min<int>(h.NumPoints, int(h.Points.size()));
    for (int i = 0; i < count; ++i) {
        HSPoint& p = h.Points[std::size_t(i)];
        p = TransformPoint(p, scaleX, scaleY, offsetX, offsetY, width, height);
    }
}

}  // namespace hse
