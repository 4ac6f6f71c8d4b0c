#include "editing/InvertLayer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <tuple>

#include <QPaintEngine>
#include <QPainter>
#include <QPoint>
#include <QVarLengthArray>

#include "core/Polygon.h"

namespace hse {

namespace {

// A dirty rectangle of a segment spans at most this many pixels across the segment's major
// axis and this many along it, so a long diagonal dirties a band, not its bounding box.
constexpr int RunMinorSpan = 16;
constexpr int RunMajorSpan = 64;

// Each union costs as much as the rectangles already in the region, so a region that gathers
// many segments (a whole table's outlines) would grow quadratically; past this many rectangles
// it grows by bounding rectangles instead. One rubber-band move stays well below it.
constexpr int MaxDirtyRects = 1024;

// Pixels composed at a time by paint(): a 1 MiB buffer, reused for each strip of a large rect.
constexpr int StripPixels = 1 << 18;

constexpr std::uint32_t InvertMask = 0x00FFFFFF;

// x * a / 255 on each of the four channels, rounded as Qt's raster engine rounds.
inline std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

// Premultiplied source pixels over an opaque row, as QPainter's source-over would draw them.
void BlendOver(std::uint32_t* dst, const std::uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = src[i];
        const std::uint32_t alpha = s >> 24;
        if (alpha == 255)
            dst[i] = s;
        else if (alpha != 0 || s != 0)
            dst[i] = (s + ByteMul(dst[i], 255 - alpha)) | 0xff000000;
    }
}

// Floor of n / d for d > 0.
inline std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
    const std::int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// The first step in [lo, hi) at which pred (false, then true from some step on) holds; hi when
// it never does.
template <class Pred>
std::int64_t FirstTrue(std::int64_t lo, std::int64_t hi, Pred pred) {
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (pred(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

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
            first = FirstTrue(first, end, [&](std::int64_t t) { return minorAt(t) >= crossLo; });
            end = FirstTrue(first, end, [&](std::int64_t t) { return minorAt(t) > crossHi; });
        } else {
            first = FirstTrue(first, end, [&](std::int64_t t) { return minorAt(t) <= crossHi; });
            end = FirstTrue(first, end, [&](std::int64_t t) { return minorAt(t) < crossLo; });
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
    std::int64_t q = FloorDiv(numerator, d);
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

// Adds changed to dirty; past MaxDirtyRects rectangles dirty grows by bounding rectangles.
void AddDirty(QRegion& dirty, const QRegion& changed) {
    if (changed.isEmpty())
        return;
    if (dirty.rectCount() > MaxDirtyRects)
        dirty = dirty.boundingRect() | changed.boundingRect();
    else
        dirty += changed;
}

// Gathers the pixels of one segment, in drawing order, into small rectangles: at most
// RunMajorSpan along the segment and RunMinorSpan across it.
class RunCollector {
public:
    explicit RunCollector(bool xMajor) : xMajor_(xMajor) {}

    void add(int x, int y) {
        if (open_) {
            const int nMinX = std::min(minX_, x), nMaxX = std::max(maxX_, x);
            const int nMinY = std::min(minY_, y), nMaxY = std::max(maxY_, y);
            const int majorSpan = xMajor_ ? nMaxX - nMinX : nMaxY - nMinY;
            const int minorSpan = xMajor_ ? nMaxY - nMinY : nMaxX - nMinX;
            if (majorSpan < RunMajorSpan && minorSpan < RunMinorSpan) {
                minX_ = nMinX, maxX_ = nMaxX, minY_ = nMinY, maxY_ = nMaxY;
                return;
            }
            close();
        }
        open_ = true;
        minX_ = maxX_ = x;
        minY_ = maxY_ = y;
    }

    void close() {
        if (open_)
            runs_.append(QRect(QPoint(minX_, minY_), QPoint(maxX_, maxY_)));
        open_ = false;
    }

    // Adds the rectangles to dirty (closing the last one first).
    void addTo(QRegion& dirty) {
        close();
        if (runs_.isEmpty())
            return;
        // Rectangles added top to bottom are appended to a region cheaply; out of order, each
        // one costs a full union.
        if (runs_.front().top() > runs_.back().top())
            std::reverse(runs_.begin(), runs_.end());
        QRegion changed;
        for (const QRect& r : runs_)
            changed += r;
        AddDirty(dirty, changed);
    }

private:
    bool xMajor_;
    bool open_ = false;
    int minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    QVarLengthArray<QRect, 64> runs_;
};

bool XMajor(HSPoint a, HSPoint b) {
    return std::llabs(std::int64_t(b.X) - a.X) >= std::llabs(std::int64_t(b.Y) - a.Y);
}

// overlayCoordinate for every coordinate of a paint: a table over the layer's extent where the
// zoom needs a division, so that thousands of segments are mapped without one each.
class OverlayMapper {
public:
    OverlayMapper(const ViewTransform& view, int extent) : view_(view) {
        const Zoom z = view.zoom();
        if (z.den == 1) {
            scale_ = z.num;
            half_ = (z.num - 1) / 2;
            return;
        }
        if (z.num < z.den) {
            // Below 1x a pixel's overlay point is simply the screen pixel holding it.
            downNum_ = z.num;
            downDen_ = z.den;
            return;
        }
        table_.resize(std::size_t(std::max(extent, 0)));
        for (int p = 0; p < extent; ++p)
            table_[std::size_t(p)] = view.overlayCoordinate(p);
    }

    int operator()(int p) const {
        if (scale_ != 0)
            return int(
                std::clamp<std::int64_t>(std::int64_t(p) * scale_ + half_, INT32_MIN, INT32_MAX));
        if (downDen_ != 0)
            return int(FloorDiv(std::int64_t(p) * downNum_, downDen_));
        if (p >= 0 && std::size_t(p) < table_.size())
            return table_[std::size_t(p)];
        return view_.overlayCoordinate(p);
    }
    HSPoint operator()(HSPoint p) const { return {(*this)(p.X), (*this)(p.Y)}; }

private:
    const ViewTransform& view_;
    int scale_ = 0;
    int half_ = 0;
    int downNum_ = 0;
    int downDen_ = 0;
    std::vector<int> table_;
};

// The average of n = count samples whose channels were summed in two lanes each.
inline std::uint32_t Average(std::uint32_t rb, std::uint32_t ag, std::uint32_t mul) {
    const auto avg = [mul](std::uint32_t sum) { return (sum * mul + (1u << 19)) >> 20; };
    return (avg(ag >> 16) << 24) | (avg(rb >> 16) << 16) | (avg(ag & 0xffff) << 8) |
           avg(rb & 0xffff);
}

// Premultiplied p over the opaque fill.
inline std::uint32_t Over(std::uint32_t p, std::uint32_t fill) {
    const std::uint32_t alpha = p >> 24;
    return alpha == 255 ? p : (p + ByteMul(fill, 255 - alpha)) | 0xff000000;
}

// One screen row below 1x where every sample lies in the source: K rows of K samples each, the
// source column of sample (r, t) of screen pixel i at columns[(i * K + r) * K + t].
template <int K>
void DownscaleRow(std::uint32_t* line, const std::uint32_t* const* rows, const int* columns,
                  int width, std::uint32_t mul, bool opaque, std::uint32_t fill) {
    for (int i = 0; i < width; ++i, columns += K * K) {
        std::uint32_t rb = 0, ag = 0;
        for (int r = 0; r < K; ++r) {
            const std::uint32_t* src = rows[r];
            for (int t = 0; t < K; ++t) {
                const std::uint32_t p = src[columns[r * K + t]];
                rb += p & 0x00ff00ff;
                ag += (p >> 8) & 0x00ff00ff;
            }
        }
        const std::uint32_t p = Average(rb, ag, mul);
        line[i] = opaque ? (p | 0xff000000) : Over(p, fill);
    }
}

}  // namespace

bool InvertLayer::besideLayer(HSPoint a, HSPoint b) const {
    // A segment's pixels lie within the box of its ends.
    return (a.X < 0 && b.X < 0) || (a.Y < 0 && b.Y < 0) || (a.X >= width_ && b.X >= width_) ||
           (a.Y >= height_ && b.Y >= height_);
}

void InvertLayer::toggleSegment(HSPoint a, HSPoint b, bool erasing) {
    if (a == b)
        return;
    const Segment seg{a, b};
    // Drawn again right after (a rubber band taken back): the two cancel at once.
    if (segments_.size() > settled_ && segments_.back() == seg) {
        segments_.pop_back();
        return;
    }
    segments_.push_back(seg);
    erasing_ += erasing ? 1 : 0;
    const std::size_t recent = segments_.size() - settled_;
    if (erasing_ > recent / 4 + 1024 || recent > 2 * settled_ + (std::size_t(1) << 22))
        settleSegments();
}

void InvertLayer::settleSegments() const {
    if (settled_ == segments_.size())
        return;
    const auto before = [](const Segment& l, const Segment& r) {
        return std::tie(l.a.X, l.a.Y, l.b.X, l.b.Y) < std::tie(r.a.X, r.a.Y, r.b.X, r.b.Y);
    };
    const auto middle = segments_.begin() + std::ptrdiff_t(settled_);
    std::sort(middle, segments_.end(), before);
    std::inplace_merge(segments_.begin(), middle, segments_.end(), before);
    // Of each run of equal segments, one stays when the run is odd.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < segments_.size();) {
        std::size_t j = i + 1;
        while (j < segments_.size() && segments_[j] == segments_[i])
            ++j;
        if ((j - i) % 2 == 1)
            segments_[kept++] = segments_[i];
        i = j;
    }
    segments_.resize(kept);
    settled_ = kept;
    erasing_ = 0;
}

const std::vector<InvertLayer::Segment>& InvertLayer::drawnSegments() const {
    settleSegments();
    return segments_;
}

void InvertLayer::resize(int width, int height) {
    width_ = std::clamp(width, 0, MaxSide);
    height_ = std::clamp(height, 0, MaxSide);
    tilesX_ = (width_ + TileSide - 1) >> TileShift;
    tilesY_ = (height_ + TileSide - 1) >> TileShift;
    std::vector<std::uint32_t>(std::size_t(tilesX_) * tilesY_, 0).swap(table_);
    std::vector<std::unique_ptr<Tile>>().swap(tiles_);
    std::vector<std::uint32_t>().swap(freeSlots_);
    setPixels_ = 0;
    std::vector<Segment>().swap(segments_);
    settled_ = 0;
    erasing_ = 0;
}

QRect InvertLayer::tileRect(std::uint32_t tileNo) const {
    const int left = int(tileNo % std::uint32_t(tilesX_)) << TileShift;
    const int top = int(tileNo / std::uint32_t(tilesX_)) << TileShift;
    return QRect(left, top, std::min(TileSide, width_ - left), std::min(TileSide, height_ - top));
}

bool InvertLayer::togglePixel(int x, int y) {
    const std::uint32_t tileNo = std::uint32_t((y >> TileShift) * tilesX_ + (x >> TileShift));
    std::uint32_t& entry = table_[tileNo];
    if (entry == 0) {
        std::uint32_t slot;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            slot = std::uint32_t(tiles_.size());
            tiles_.push_back(std::make_unique<Tile>());
        }
        tiles_[slot]->tileNo = tileNo;
        entry = slot + 1;
    }
    Tile& tile = *tiles_[entry - 1];
    const std::uint64_t bit = std::uint64_t(1) << (x & (TileSide - 1));
    std::uint64_t& row = tile.rows[y & (TileSide - 1)];
    row ^= bit;
    if (row & bit) {
        ++tile.setPixels;
        ++setPixels_;
        return true;
    }
    --setPixels_;
    if (--tile.setPixels == 0) {
        // Empty again: keep the memory for the next tile touched, but drop it from the table.
        freeSlots_.push_back(entry - 1);
        entry = 0;
    }
    return false;
}

void InvertLayer::invertSegment(HSPoint a, HSPoint b, QRegion* dirty) {
    if (besideLayer(a, b))
        return;
    RunCollector runs(XMajor(a, b));
    int turnedOn = 0, turnedOff = 0;
    ForEachSegmentPixel(a, b, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            runs.close();
            return;
        }
        ++(togglePixel(x, y) ? turnedOn : turnedOff);
        if (dirty)
            runs.add(x, y);
    });
    toggleSegment(a, b, turnedOff > turnedOn);
    if (dirty)
        runs.addTo(*dirty);
}

void InvertLayer::invertSegment(HSPoint a, HSPoint b, const ViewTransform& view,
                                const QRect& visible, QRegion* widgetDirty) {
    if (view.isActualSize() || !widgetDirty) {
        // Once what is dirty is one rectangle holding the segment's box, or would become one
        // when the segment is added (as it does while a whole table's outlines are drawn),
        // the segment's pixels need not be gathered.
        const int dirtyRects = widgetDirty ? widgetDirty->rectCount() : 0;
        if (dirtyRects == 1 || dirtyRects > MaxDirtyRects) {
            const auto clampX = [&](int x) { return std::clamp(x, -1, width_); };
            const auto clampY = [&](int y) { return std::clamp(y, -1, height_); };
            const QRect box(QPoint(clampX(std::min(a.X, b.X)), clampY(std::min(a.Y, b.Y))),
                            QPoint(clampX(std::max(a.X, b.X)), clampY(std::max(a.Y, b.Y))));
            const QRect shown = box.translated(-view.offset()) & visible;
            if (!shown.isEmpty() && widgetDirty->boundingRect().contains(shown)) {
                if (dirtyRects > 1)
                    *widgetDirty = QRegion(widgetDirty->boundingRect());
                invertSegment(a, b, nullptr);
                return;
            }
        }
        QRegion dirty;
        invertSegment(a, b, widgetDirty ? &dirty : nullptr);
        if (widgetDirty && !dirty.isEmpty()) {
            dirty.translate(-view.offset());
            AddDirty(*widgetDirty, dirty & visible);
        }
        return;
    }
    if (a == b || besideLayer(a, b))
        return;  // nothing is drawn, and nothing shows
    invertSegment(a, b, nullptr);
    ViewTransform v = view;
    v.setPictureSize(QSize(width_, height_));
    const QRect shown = (visible & QRect(-v.offset(), v.contentSize())).translated(v.offset());
    const HSPoint sa = v.overlayPoint(a), sb = v.overlayPoint(b);
    RunCollector runs(XMajor(sa, sb));
    ForEachSegmentPixelIn(sa, sb, shown,
                          [&](int x, int y) { runs.add(x - v.offset().x(), y - v.offset().y()); });
    runs.addTo(*widgetDirty);
}

void InvertLayer::clear(QRegion* dirty) {
    std::vector<std::uint32_t> used;
    used.reserve(tiles_.size() - freeSlots_.size());
    for (const auto& tile : tiles_) {
        if (tile->setPixels != 0) {
            used.push_back(tile->tileNo);
            table_[tile->tileNo] = 0;
        }
    }
    std::vector<std::unique_ptr<Tile>>().swap(tiles_);
    std::vector<std::uint32_t>().swap(freeSlots_);
    setPixels_ = 0;
    std::vector<Segment>().swap(segments_);
    settled_ = 0;
    erasing_ = 0;
    if (!dirty || used.empty())
        return;
    // Row by row, left to right: each tile's rectangle then extends the region at its end.
    std::sort(used.begin(), used.end());
    QRegion cleared;
    for (std::uint32_t tileNo : used)
        cleared += tileRect(tileNo);
    *dirty += cleared;
}

void InvertLayer::clear(const ViewTransform& view, const QRect& visible, QRegion* widgetDirty) {
    if (view.isActualSize() || !widgetDirty) {
        QRegion dirty;
        clear(widgetDirty ? &dirty : nullptr);
        if (widgetDirty && !dirty.isEmpty()) {
            dirty.translate(-view.offset());
            AddDirty(*widgetDirty, dirty & visible);
        }
        return;
    }
    const bool drawn = !segments_.empty() || !isEmpty();
    clear(nullptr);
    if (drawn) {
        ViewTransform v = view;
        v.setPictureSize(QSize(width_, height_));
        *widgetDirty += visible & QRect(-v.offset(), v.contentSize());
    }
}

bool InvertLayer::isSet(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    const std::uint32_t entry = table_[std::size_t(y >> TileShift) * tilesX_ + (x >> TileShift)];
    if (entry == 0)
        return false;
    return (tiles_[entry - 1]->rows[y & (TileSide - 1)] >> (x & (TileSide - 1))) & 1;
}

bool InvertLayer::isEmpty() const {
    return setPixels_ == 0;
}

std::size_t InvertLayer::memoryBytes() const {
    return sizeof(*this) + table_.capacity() * sizeof(std::uint32_t) +
           tiles_.capacity() * sizeof(std::unique_ptr<Tile>) + tiles_.size() * sizeof(Tile) +
           freeSlots_.capacity() * sizeof(std::uint32_t) + segments_.capacity() * sizeof(Segment);
}

namespace {

// The image a painter paints on, when rows can be composed in it in place: an image of our
// pixel format, moved but not scaled, with no clip of the painter's own. `region` is where
// painting may go (the region being repainted), in the image's coordinates.
struct DirectTarget {
    QImage* image = nullptr;
    QPoint shift;
    QRegion region;
};

DirectTarget FindDirectTarget(QPainter& painter, const QRect& area) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform transform = painter.deviceTransform();
    if (!device || device->devType() != QInternal::Image || painter.hasClipping() ||
        painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        transform.type() > QTransform::TxTranslate || transform.dx() != int(transform.dx()) ||
        transform.dy() != int(transform.dy()))
        return {};
    auto* image = static_cast<QImage*>(device);
    if ((image->format() != QImage::Format_RGB32 &&
         image->format() != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1.0)
        return {};
    const QPoint shift(int(transform.dx()), int(transform.dy()));
    const QRegion clip =
        engine->systemClip().isEmpty() ? QRegion(image->rect()) : engine->systemClip();
    return {image, shift, clip & QRegion(area.translated(shift)) & image->rect()};
}

}  // namespace

void InvertLayer::composeRows(const QImage& picture, const QRect& rows, std::uint32_t fill,
                              const std::function<std::uint32_t*(int)>& lineAt) const {
    // Each row: the picture (or the background beside and below it), then the layer's pixels
    // inverted.
    const QRect shown = picture.isNull() ? QRect() : rows & picture.rect();
    const bool direct = picture.format() == QImage::Format_RGB32 ||
                        picture.format() == QImage::Format_ARGB32_Premultiplied;
    const bool opaque = picture.format() == QImage::Format_RGB32;
    QImage converted;
    if (!shown.isEmpty() && !direct)  // any other format: convert only the part shown here
        converted = picture.copy(shown).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int firstTileX = rows.left() >> TileShift;
    const int lastTileX = rows.right() >> TileShift;
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        std::uint32_t* line = lineAt(y);
        const bool inside = y >= shown.top() && y <= shown.bottom();
        if (!inside || shown != rows || !opaque)
            std::fill(line, line + rows.width(), fill);
        if (inside) {
            const int dx = shown.left() - rows.left();
            const auto* src =
                direct ? reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y)) +
                             shown.left()
                       : reinterpret_cast<const std::uint32_t*>(
                             converted.constScanLine(y - shown.top()));
            if (opaque)
                std::memcpy(line + dx, src, std::size_t(shown.width()) * 4);
            else
                BlendOver(line + dx, src, shown.width());
        }
        const std::uint32_t* tableRow = &table_[std::size_t(y >> TileShift) * tilesX_];
        for (int tx = firstTileX; tx <= lastTileX; ++tx) {
            const std::uint32_t entry = tableRow[tx];
            if (entry == 0)
                continue;
            const int tileLeft = tx << TileShift;
            const int lo = std::max(rows.left(), tileLeft) - tileLeft;
            const int hi = std::min(rows.right(), tileLeft + TileSide - 1) - tileLeft;
            std::uint64_t bits = tiles_[entry - 1]->rows[y & (TileSide - 1)];
            bits &= (~std::uint64_t(0) << lo) & (~std::uint64_t(0) >> (TileSide - 1 - hi));
            const int offset = tileLeft - rows.left();
            while (bits) {
                line[offset + std::countr_zero(bits)] ^= InvertMask;
                bits &= bits - 1;
            }
        }
    }
}

void InvertLayer::paint(QPainter& painter, const QImage& picture, const QRect& rect,
                        const QColor& background) const {
    const QRect area = rect & QRect(0, 0, width_, height_);
    if (area.isEmpty())
        return;
    const std::uint32_t fill = 0xff000000 | (background.rgb() & 0x00ffffff);

    // Painting on an image: the rows are composed in place, with one copy of the picture.
    if (const DirectTarget target = FindDirectTarget(painter, area); target.image) {
        for (const QRect& r : target.region) {
            const QRect rows = r.translated(-target.shift);
            composeRows(picture, rows, fill, [&](int y) {
                return reinterpret_cast<std::uint32_t*>(
                           target.image->scanLine(y + target.shift.y())) +
                       rows.left() + target.shift.x();
            });
        }
        return;
    }

    const int stripRows = std::clamp(StripPixels / area.width(), 1, area.height());
    QImage strip(area.width(), stripRows, QImage::Format_RGB32);
    if (strip.isNull())
        return;
    for (int top = area.top(); top <= area.bottom(); top += stripRows) {
        const QRect stripRect(area.left(), top, area.width(),
                              std::min(stripRows, area.bottom() + 1 - top));
        composeRows(picture, stripRect, fill, [&](int y) {
            return reinterpret_cast<std::uint32_t*>(strip.scanLine(y - top));
        });
        painter.drawImage(stripRect.topLeft(), strip,
                          QRect(0, 0, stripRect.width(), stripRect.height()));
    }
}

void InvertLayer::paint(QPainter& painter, const QImage& picture, const QRect& rect,
                        const ViewTransform& view, const QColor& background) const {
    ViewTransform v = view;
    v.setPictureSize(QSize(width_, height_));
    const QRect area = rect & QRect(-v.offset(), v.contentSize());
    if (area.isEmpty())
        return;
    if (v.isActualSize()) {
        painter.translate(-v.offset());
        paint(painter, picture, area.translated(v.offset()), background);
        painter.translate(v.offset());
        return;
    }
    paintZoomed(painter, picture, area, v, background);
}

const QImage& InvertLayer::scaledPicture(const QImage& picture, const ViewTransform& view,
                                         const QColor& background) const {
    const Zoom z = view.zoom();
    const QSize size = view.contentSize();
    const QRgb fill = background.rgb() | 0xff000000;
    if (!scaled_.isNull() && scaledFrom_ == picture.cacheKey() && scaledZoom_.num == z.num &&
        scaledZoom_.den == z.den && scaledSize_ == QSize(width_, height_) &&
        scaledBackground_ == fill)
        return scaled_;
    scaled_ = QImage();  // the old copy goes before the new one is made
    scaled_ = QImage(size, QImage::Format_RGB32);
    if (!scaled_.isNull()) {
        ViewTransform whole = view;
        whole.setOffset(QPoint(0, 0));
        QPainter painter(&scaled_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        paintZoomed(painter, picture, QRect(QPoint(0, 0), size), whole, background,
                    Target::ScaledCopy);
    }
    scaledFrom_ = picture.cacheKey();
    scaledZoom_ = z;
    scaledSize_ = QSize(width_, height_);
    scaledBackground_ = fill;
    return scaled_;
}

void InvertLayer::paintZoomed(QPainter& painter, const QImage& picture, const QRect& area,
                              const ViewTransform& view, const QColor& background,
                              Target target) const {
    const Zoom z = view.zoom();
    const QPoint off = view.offset();
    const std::uint32_t fill = 0xff000000 | (background.rgb() & 0x00ffffff);
    // Below 1x a screen paint copies from the zoomed picture, pixel for pixel.
    const QImage* copy = nullptr;
    if (target == Target::Screen && z.num < z.den) {
        copy = &scaledPicture(picture, view, background);
        if (copy->isNull())
            copy = nullptr;
    }
    const bool up = z.num > z.den || copy;

    // The source pixels: the picture itself in the two formats the picture box keeps, else the
    // visible part converted.
    QImage converted;
    const QImage* src = copy ? copy : &picture;
    QPoint origin(0, 0);
    if (!copy && !picture.isNull() && picture.format() != QImage::Format_RGB32 &&
        picture.format() != QImage::Format_ARGB32_Premultiplied) {
        const QRect needed = view.widgetRectToPicture(area) & picture.rect();
        converted = picture.copy(needed).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        src = &converted;
        origin = needed.topLeft();
    }
    const bool opaque = src->format() == QImage::Format_RGB32;
    const int srcWidth = src->isNull() ? 0 : src->width();
    const int srcHeight = src->isNull() ? 0 : src->height();

    // Samples per axis: one above 1x; below it k rows of k samples over the footprint. Sample
    // (r, t) sits at ((t + (r + 0.5) / k) / k, (r + 0.5) / k) of it, so no two samples share a
    // column: fine patterns (dither, one-pixel lines) average out instead of aliasing. From
    // 1/2 to 1/4 every pixel of the footprint is sampled once, an exact box filter.
    const int k = up ? 1 : std::min(4, (z.den + z.num - 1) / z.num);
    const int kk = k * k;
    const std::uint32_t mul = ((1u << 20) + std::uint32_t(kk) - 1) / std::uint32_t(kk);
    // The source index of a picture coordinate p, or -1 outside the source.
    const auto local = [](std::int64_t p, int extent, int originAt, int srcExtent) {
        const std::int64_t l = std::clamp<std::int64_t>(p, 0, extent - 1) - originAt;
        return l >= 0 && l < srcExtent ? int(l) : -1;
    };
    // Picture coordinate of content coordinate c plus frac / den2 of a screen pixel; the copy
    // is in content coordinates.
    const auto at = [&](std::int64_t c, std::int64_t frac, std::int64_t den2) {
        return copy ? c : FloorDiv((c * den2 + frac) * z.den, den2 * z.num);
    };
    const int extentX = copy ? srcWidth : width_, extentY = copy ? srcHeight : height_;
    std::vector<int> columns(std::size_t(area.width()) * kk);
    for (int i = 0; i < area.width(); ++i) {
        const std::int64_t c = std::int64_t(area.left()) + i + off.x();
        for (int r = 0; r < k; ++r)
            for (int t = 0; t < k; ++t)
                columns[std::size_t(i) * kk + r * k + t] =
                    local(up ? at(c, 0, 1) : at(c, 2 * t * k + 2 * r + 1, 2 * kk), extentX,
                          origin.x(), srcWidth);
    }

    const bool allColumns =
        std::all_of(columns.begin(), columns.end(), [](int c) { return c >= 0; });

    // The segments that can show, mapped to content coordinates once for every strip.
    const QRect contentArea = area.translated(off);
    const QRect pictureArea = view.widgetRectToPicture(area).adjusted(-1, -1, 1, 1);
    const OverlayMapper mapper(view, std::max(width_, height_));
    std::vector<Segment> shown;
    static const std::vector<Segment> none;
    // Every segment recorded, repeats not yet settled included: a segment recorded twice
    // inverts the same screen pixels twice below, which leaves them as they were.
    for (const Segment& seg : target == Target::Screen ? segments_ : none) {
        if (std::max(seg.a.X, seg.b.X) < pictureArea.left() ||
            std::min(seg.a.X, seg.b.X) > pictureArea.right() ||
            std::max(seg.a.Y, seg.b.Y) < pictureArea.top() ||
            std::min(seg.a.Y, seg.b.Y) > pictureArea.bottom())
            continue;
        shown.push_back({mapper(seg.a), mapper(seg.b)});
    }

    // Painting on an image that takes the whole area, the rows are composed in place;
    // otherwise in a strip that is then drawn.
    const DirectTarget direct = FindDirectTarget(painter, area);
    const bool inPlace =
        direct.image && (QRegion(area.translated(direct.shift)) - direct.region).isEmpty();
    const int stripRows = std::clamp(StripPixels / area.width(), 1, area.height());
    QImage strip;
    if (!inPlace) {
        strip = QImage(area.width(), stripRows, QImage::Format_RGB32);
        if (strip.isNull())
            return;
    }
    const auto over = [&](std::uint32_t p) {
        const std::uint32_t alpha = p >> 24;
        return alpha == 255 ? p : (p + ByteMul(fill, 255 - alpha)) | 0xff000000;
    };
    const auto sourceRow = [&](int row) {
        return row < 0 ? nullptr : reinterpret_cast<const std::uint32_t*>(src->constScanLine(row));
    };

    for (int top = area.top(); top <= area.bottom(); top += stripRows) {
        const QRect stripRect(area.left(), top, area.width(),
                              std::min(stripRows, area.bottom() + 1 - top));
        std::uint32_t* stripBits = nullptr;
        std::size_t stripStride = 0;
        if (inPlace) {
            stripStride = std::size_t(direct.image->bytesPerLine()) / 4;
            stripBits = reinterpret_cast<std::uint32_t*>(
                            direct.image->scanLine(stripRect.top() + direct.shift.y())) +
                        stripRect.left() + direct.shift.x();
        } else {
            stripStride = std::size_t(strip.bytesPerLine()) / 4;
            stripBits = reinterpret_cast<std::uint32_t*>(strip.bits());
        }
        int previousRow = -2;
        for (int y = 0; y < stripRect.height(); ++y) {
            auto* line = stripBits + std::size_t(y) * stripStride;
            const std::int64_t cy = std::int64_t(stripRect.top()) + y + off.y();
            if (up) {
                const int row = local(at(cy, 0, 1), extentY, origin.y(), srcHeight);
                if (row == previousRow && y > 0) {
                    std::memcpy(line, line - stripStride, std::size_t(area.width()) * 4);
                    continue;
                }
                previousRow = row;
                const std::uint32_t* srcLine = sourceRow(row);
                for (int i = 0; i < area.width(); ++i) {
                    const int c = columns[std::size_t(i)];
                    const std::uint32_t p = srcLine && c >= 0 ? srcLine[c] : fill;
                    line[i] = opaque ? p : over(p);
                }
                continue;
            }
            const std::uint32_t* rows[4] = {};
            for (int r = 0; r < k; ++r)
                rows[r] =
                    sourceRow(local(at(cy, 2 * r + 1, 2 * k), height_, origin.y(), srcHeight));
            bool allRows = true;
            for (int r = 0; r < k; ++r)
                allRows = allRows && rows[r] != nullptr;
            if (allColumns && allRows) {
                switch (k) {
                    case 2:
                        DownscaleRow<2>(line, rows, columns.data(), area.width(), mul, opaque,
                                        fill);
                        continue;
                    case 3:
                        DownscaleRow<3>(line, rows, columns.data(), area.width(), mul, opaque,
                                        fill);
                        continue;
                    case 4:
                        DownscaleRow<4>(line, rows, columns.data(), area.width(), mul, opaque,
                                        fill);
                        continue;
                    default:
                        break;
                }
            }
            const int* col = columns.data();
            for (int i = 0; i < area.width(); ++i, col += kk) {
                std::uint32_t rb = 0, ag = 0;
                for (int r = 0; r < k; ++r) {
                    const std::uint32_t* srcLine = rows[r];
                    const int* rowCols = col + r * k;
                    for (int t = 0; t < k; ++t) {
                        const int c = rowCols[t];
                        const std::uint32_t p = srcLine && c >= 0 ? srcLine[c] : fill;
                        rb += p & 0x00ff00ff;
                        ag += (p >> 8) & 0x00ff00ff;
                    }
                }
                const std::uint32_t p = Average(rb, ag, mul);
                line[i] = opaque ? (p | 0xff000000) : over(p);
            }
        }

        const QRect stripContent = stripRect.translated(off) & contentArea;
        for (const Segment& seg : shown) {
            if (std::max(seg.a.Y, seg.b.Y) < stripContent.top() ||
                std::min(seg.a.Y, seg.b.Y) > stripContent.bottom() ||
                std::max(seg.a.X, seg.b.X) < stripContent.left() ||
                std::min(seg.a.X, seg.b.X) > stripContent.right())
                continue;
            ForEachSegmentPixelIn(seg.a, seg.b, stripContent, [&](int x, int y) {
                stripBits[std::size_t(y - stripContent.top()) * stripStride +
                          std::size_t(x - stripContent.left())] ^= InvertMask;
            });
        }

        if (!inPlace)
            painter.drawImage(stripRect.topLeft(), strip,
                              QRect(0, 0, stripRect.width(), stripRect.height()));
    }
}

}  // namespace hse
