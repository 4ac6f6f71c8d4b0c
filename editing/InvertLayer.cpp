#include "editing/InvertLayer.h"

#include <algorithm>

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

std::size_t InvertLayer::SegmentHash::operator()(const Segment& s) const {
    std::uint64_t h = (std::uint64_t(std::uint32_t(s.a.X)) << 32) | std::uint32_t(s.a.Y);
    h ^= ((std::uint64_t(std::uint32_t(s.b.X)) << 32) | std::uint32_t(s.b.Y)) *
         0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return std::size_t(h ^ (h >> 32));
}

void InvertLayer::toggleSegment(HSPoint a, HSPoint b) {
    if (a == b)
        return;
    const Segment seg{a, b};
    const auto it = segmentSlots_.find(seg);
    if (it == segmentSlots_.end()) {
        segmentSlots_.emplace(seg, std::uint32_t(segments_.size()));
        segments_.push_back(seg);
        return;
    }
    const std::uint32_t slot = it->second;
    segmentSlots_.erase(it);
    if (slot + 1 != segments_.size()) {
        segments_[slot] = segments_.back();
        segmentSlots_[segments_[slot]] = slot;
    }
    segments_.pop_back();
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
    decltype(segmentSlots_)().swap(segmentSlots_);
}

QRect InvertLayer::tileRect(std::uint32_t tileNo) const {
    const int left = int(tileNo % std::uint32_t(tilesX_)) << TileShift;
    const int top = int(tileNo / std::uint32_t(tilesX_)) << TileShift;
    return QRect(left, top, std::min(TileSide, width_ - left), std::min(TileSide, height_ - top));
}

void InvertLayer::togglePixel(int x, int y) {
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
    } else {
        --setPixels_;
        if (--tile.setPixels == 0) {
            // Empty again: keep the memory for the next tile touched, but drop it from the table.
            freeSlots_.push_back(entry - 1);
            entry = 0;
        }
    }
}

void InvertLayer::invertSegment(HSPoint a, HSPoint b, QRegion* dirty) {
    // A segment's pixels lie within the box of its ends, so one wholly beside the layer has
    // nothing to toggle.
    if ((a.X < 0 && b.X < 0) || (a.Y < 0 && b.Y < 0) || (a.X >= width_ && b.X >= width_) ||
        (a.Y >= height_ && b.Y >= height_))
        return;
    toggleSegment(a, b);

    RunCollector runs(XMajor(a, b));
    ForEachSegmentPixel(a, b, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            runs.close();
            return;
        }
        togglePixel(x, y);
        if (dirty)
            runs.add(x, y);
    });
    if (dirty)
        runs.addTo(*dirty);
}

void InvertLayer::invertSegment(HSPoint a, HSPoint b, const ViewTransform& view,
                                const QRect& visible, QRegion* widgetDirty) {
    if (view.isActualSize() || !widgetDirty) {
        QRegion dirty;
        invertSegment(a, b, widgetDirty ? &dirty : nullptr);
        if (widgetDirty && !dirty.isEmpty()) {
            dirty.translate(-view.offset());
            AddDirty(*widgetDirty, dirty & visible);
        }
        return;
    }
    const int before = segmentCount();
    invertSegment(a, b, nullptr);
    if (segmentCount() == before)
        return;  // beside the layer, or of zero length: nothing shows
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
    decltype(segmentSlots_)().swap(segmentSlots_);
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
           freeSlots_.capacity() * sizeof(std::uint32_t) + segments_.capacity() * sizeof(Segment) +
           segmentSlots_.bucket_count() * sizeof(void*) +
           segmentSlots_.size() * (sizeof(Segment) + sizeof(std::uint32_t) + 2 * sizeof(void*));
}

}  // namespace hse
