#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QRect>
#include <QRegion>

#include "core/HotSpotTypes.h"
#include "core/Polygon.h"
#include "editing/ViewTransform.h"

namespace hse {

// The drawn segments over a picture, kept apart from it: one bit per pixel, in 64x64 tiles
// allocated when first touched, so a huge picture costs almost nothing until drawn on and
// clearing only frees what was used. Toggling a pixel twice restores it. The picture box's
// renderer shows layer pixels as the picture's colour inverted.
//
// Zoomed views. Overlays stay one screen pixel wide at every zoom, so away from 1x they are not
// the mask scaled up or down. Beside the mask the layer keeps the segments currently drawn:
// drawing a segment that is already there removes it, so the list holds exactly the segments
// drawn an odd number of times (a segment a-b and its reverse b-a are different segments, as
// they cover different end pixels). A zoomed view inverts the screen pixels of the screen
// segment between the overlay points (ViewTransform::overlayPoint) of each listed segment's
// ends, chosen by the same rule as at 1x; where segments cross, the inversions cancel as they
// do in the mask. At 1x the overlay point of a pixel is the pixel itself, so this gives
// exactly the mask.
class InvertLayer {
public:
    // Also clears. Each side is clamped to 0..MaxSide.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Toggles the pixels of the segment (ForEachSegmentPixel: a included, b excluded; pixels
    // outside the layer are skipped) and adds the small rectangles that changed to dirty.
    // Once dirty holds many rectangles it grows by bounding rectangles instead, so gathering
    // many segments into one region stays cheap.
    void invertSegment(HSPoint a, HSPoint b, QRegion* dirty = nullptr);
    // The same for a zoomed view: adds to widgetDirty the rectangles of view (widget
    // coordinates, within visible) that change on screen.
    void invertSegment(HSPoint a, HSPoint b, const ViewTransform& view, const QRect& visible,
                       QRegion* widgetDirty);
    // Removes every drawn pixel; adds the rectangles that held any to dirty.
    void clear(QRegion* dirty = nullptr);
    // The same for a zoomed view: adds the visible part of the picture when anything was drawn.
    void clear(const ViewTransform& view, const QRect& visible, QRegion* widgetDirty);
    // Segments currently drawn (each drawn an odd number of times, none of zero length).
    int segmentCount() const { return int(segments().size()); }

    bool isSet(int x, int y) const;
    bool isEmpty() const;
    // Bytes held by the layer (tile table and tiles).
    std::size_t memoryBytes() const;

    // Largest layer side: pictures and blank areas are at most this many pixels wide and high.
    static constexpr int MaxSide = 32767;

    // The tiles, for reading the mask a block at a time: tile (tx, ty) covers the pixels
    // (tx * TileSide .. + TileSide - 1, ty * TileSide .. + TileSide - 1).
    static constexpr int TileShift = 6;
    static constexpr int TileSide = 1 << TileShift;
    // Whether any pixel of the tile is set (false outside the layer).
    bool tileUsed(int tx, int ty) const {
        return tx >= 0 && ty >= 0 && tx < tilesX_ && ty < tilesY_ &&
               table_[std::size_t(ty) * tilesX_ + tx] != 0;
    }
    // Bit i is the pixel (tx * TileSide + i, y), for a tile column tx and a row y of the layer.
    std::uint64_t tileRow(int tx, int y) const {
        const std::uint32_t entry = table_[std::size_t(y >> TileShift) * tilesX_ + tx];
        return entry == 0 ? 0 : tiles_[entry - 1]->rows[y & (TileSide - 1)];
    }

    struct Segment {
        HSPoint a, b;
        friend bool operator==(const Segment&, const Segment&) = default;
    };
    // The segments drawn an odd number of times, each once, in no particular order.
    const std::vector<Segment>& segments() const;
    // Every segment recorded since the layer was last cleared, in no particular order, with
    // the repeats not yet cancelled: a segment listed an even number of times is not drawn.
    // Inverting the pixels of each listed segment in turn gives the same result as for
    // segments(), without the cost of cancelling the repeats first.
    const std::vector<Segment>& recordedSegments() const { return segments_; }

private:
    // One 64x64 block of the layer: bit i of rows[y] is the pixel (left + i, top + y).
    struct Tile {
        std::uint64_t rows[TileSide] = {};
        std::uint32_t setPixels = 0;
        std::uint32_t tileNo = 0;  // its entry in table_
    };

    // Whether the segment lies wholly beside the layer, with no pixel to toggle.
    bool besideLayer(HSPoint a, HSPoint b) const;
    // Toggles the pixel; true when it is set afterwards.
    bool togglePixel(int x, int y);
    // Records the segment as drawn once more; `erasing` when drawing it turned off more
    // pixels than it turned on, as drawing a segment the second time does.
    void toggleSegment(HSPoint a, HSPoint b, bool erasing);
    // Cancels the segments recorded an even number of times, so that segments_ holds each
    // drawn segment once, in order.
    void settleSegments() const;
    QRect tileRect(std::uint32_t tileNo) const;

    int width_ = 0;
    int height_ = 0;
    int tilesX_ = 0;
    int tilesY_ = 0;
    // Per tile, row by row: 0 for a tile with no pixel set, else its slot in tiles_ plus one.
    std::vector<std::uint32_t> table_;
    // Tiles are released to freeSlots_ once toggled back to empty, and reused from there.
    std::vector<std::unique_ptr<Tile>> tiles_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t setPixels_ = 0;
    // Every segment drawn, in two parts: the first settled_ are settled (sorted, each once),
    // the rest are recorded as drawn since, and may repeat a segment or one of the settled
    // part. A table's outlines (millions of segments at once) are recorded in one pass over
    // memory instead of a hash lookup each; the record is settled when the segments are
    // needed, or once it holds many likely repeats, or twice the settled part and 4 Mi more.
    mutable std::vector<Segment> segments_;
    mutable std::size_t settled_ = 0;
    mutable std::size_t erasing_ = 0;  // segments recorded since that were likely repeats
};

namespace detail {

// The first step in [lo, hi) at which pred (false, then true from some step on) holds; hi when
// it never does.
template <class Pred>
inline std::int64_t FirstTrue(std::int64_t lo, std::int64_t hi, Pred pred) {
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (pred(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

}  // namespace detail

// The pixels of ForEachSegmentPixel(a, b) that lie in clip, found without walking the rest:
// the steps along the major axis are cut to the clip's span, and, as the minor coordinate only
// grows (or only shrinks) along the segment, further to where it lies in the clip's span.
template <class F>
void ForEachSegmentPixelIn(HSPoint a, HSPoint b, const QRect& clip, F&& f) {
    const std::int64_t adx = std::llabs(std::int64_t(b.X) - a.X);
    const std::int64_t ady = std::llabs(std::int64_t(b.Y) - a.Y);
    if ((adx == 0 && ady == 0) || clip.isEmpty())
        return;
    const bool xMajor = adx >= ady;
    const auto major = [&](HSPoint p) { return std::int64_t(xMajor ? p.X : p.Y); };
    const auto minor = [&](HSPoint p) { return std::int64_t(xMajor ? p.Y : p.X); };
    const std::int64_t dMajor = xMajor ? adx : ady;
    const bool forward = major(a) <= major(b);
    const HSPoint s = forward ? a : b, e = forward ? b : a;
    const std::int64_t minor0 = minor(s), dMinor = minor(e) - minor(s), major0 = major(s);
    const std::int64_t clipLo = xMajor ? clip.left() : clip.top();
    const std::int64_t clipHi = xMajor ? clip.right() : clip.bottom();
    const std::int64_t crossLo = xMajor ? clip.top() : clip.left();
    const std::int64_t crossHi = xMajor ? clip.bottom() : clip.right();
    std::int64_t first = std::max<std::int64_t>(forward ? 0 : 1, clipLo - major0);
    std::int64_t end = std::min<std::int64_t>(forward ? dMajor : dMajor + 1, clipHi - major0 + 1);
    if (first >= end)
        return;
    const auto minorAt = [&](std::int64_t step) {
        return detail::MinorAt(minor0, dMinor, dMajor, step);
    };
    // A segment inside the clip's span across (the usual case) needs no search.
    if (std::min(minor0, minor0 + dMinor) < crossLo ||
        std::max(minor0, minor0 + dMinor) > crossHi) {
        if (dMinor >= 0) {
            first = detail::FirstTrue(first, end,
                                      [&](std::int64_t t) { return minorAt(t) >= crossLo; });
            end =
                detail::FirstTrue(first, end, [&](std::int64_t t) { return minorAt(t) > crossHi; });
        } else {
            first = detail::FirstTrue(first, end,
                                      [&](std::int64_t t) { return minorAt(t) <= crossHi; });
            end =
                detail::FirstTrue(first, end, [&](std::int64_t t) { return minorAt(t) < crossLo; });
        }
    }
    const auto visit = [&](std::int64_t step, std::int64_t n) {
        const int m = int(major0 + step);
        if (xMajor)
            f(m, int(n));
        else
            f(int(n), m);
    };
    if (first >= end)
        return;
    if (dMajor >= (std::int64_t(1) << 30)) {
        for (std::int64_t step = first; step < end; ++step)
            visit(step, minorAt(step));
        return;
    }
    // MinorAt step by step without a division: the quotient and remainder of
    // (2 * step * dMinor + dMajor) / (2 * dMajor) change by at most one a step, as the minor
    // axis moves no faster than the major one.
    const std::int64_t d = 2 * dMajor, increment = 2 * dMinor;
    const std::int64_t numerator = 2 * first * dMinor + dMajor;
    std::int64_t q = detail::FloorDiv<std::int64_t>(numerator, d);
    std::int64_t r = numerator - q * d;
    for (std::int64_t step = first; step < end; ++step) {
        visit(step, minor0 + q);
        r += increment;
        if (r >= d) {
            r -= d;
            ++q;
        } else if (r < 0) {
            r += d;
            --q;
        }
    }
}

}  // namespace hse
