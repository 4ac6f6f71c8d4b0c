#pragma once

#include <cstdint>
#include <cstdlib>

#include "core/HotSpotTypes.h"

namespace hse::detail {

// Floor of n / d for d > 0.
template <class T>
inline T FloorDiv(T n, T d) {
    T q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// The minor coordinate of a segment's pixel at `step` along its major axis.
inline int64_t MinorAt(int64_t minor0, int64_t dMinor, int64_t dMajor, int64_t step) {
    // The numerator needs up to 66 bits when a segment spans the whole 32-bit range; 64 bits
    // are plenty (and faster) for anything shorter than 2^30 pixels.
    if (dMajor < (int64_t(1) << 30))
        return minor0 + FloorDiv<int64_t>(2 * step * dMinor + dMajor, 2 * dMajor);
    const __int128 n = __int128(2) * step * dMinor + dMajor;
    return minor0 + static_cast<int64_t>(FloorDiv<__int128>(n, __int128(2) * dMajor));
}

// x-coordinate where the edge from p to q crosses the pixel row y (p.Y != q.Y). The double can
// be off by a tiny fraction of a pixel for huge coordinates, but only for pixels within half a
// pixel of the edge, which the edge's own pixels cover.
inline double RowCrossingX(HSPoint p, HSPoint q, int y) {
    return p.X + double(int64_t(y) - p.Y) * (int64_t(q.X) - p.X) / double(int64_t(q.Y) - p.Y);
}

}  // namespace hse::detail

namespace hse {

template <class F>
void ForEachSegmentPixel(HSPoint a, HSPoint b, F&& f) {
    const int64_t adx = std::llabs(int64_t(b.X) - a.X);
    const int64_t ady = std::llabs(int64_t(b.Y) - a.Y);
    // The pixels are computed from the end with the smaller major coordinate, so a segment
    // covers the same pixels whichever way it is drawn; only the excluded end differs.
    if (adx >= ady) {
        const bool forward = a.X <= b.X;
        const HSPoint s = forward ? a : b, e = forward ? b : a;
        const int64_t dMinor = int64_t(e.Y) - s.Y;
        for (int64_t step = forward ? 0 : 1; step < adx + (forward ? 0 : 1); ++step)
            f(int(s.X + step), int(detail::MinorAt(s.Y, dMinor, adx, step)));
    } else {
        const bool forward = a.Y <= b.Y;
        const HSPoint s = forward ? a : b, e = forward ? b : a;
        const int64_t dMinor = int64_t(e.X) - s.X;
        for (int64_t step = forward ? 0 : 1; step < ady + (forward ? 0 : 1); ++step)
            f(int(detail::MinorAt(s.X, dMinor, ady, step)), int(s.Y + step));
    }
}

inline PointBox BoxOfPoints(const HSPoint* points, int count) {
    PointBox b{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (int i = 1; i < count; ++i) {
        b.left = points[i].X < b.left ? points[i].X : b.left;
        b.right = points[i].X > b.right ? points[i].X : b.right;
        b.top = points[i].Y < b.top ? points[i].Y : b.top;
        b.bottom = points[i].Y > b.bottom ? points[i].Y : b.bottom;
    }
    return b;
}

}  // namespace hse
