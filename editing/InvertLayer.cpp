#include "editing/InvertLayer.h"

#include <algorithm>
#include <tuple>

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

const std::vector<InvertLayer::Segment>& InvertLayer::segments() const {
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

}  // namespace hse
