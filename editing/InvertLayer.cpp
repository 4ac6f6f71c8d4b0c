#include "editing/InvertLayer.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

}  // namespace

void InvertLayer::resize(int width, int height) {
    width_ = std::clamp(width, 0, MaxSide);
    height_ = std::clamp(height, 0, MaxSide);
    tilesX_ = (width_ + TileSide - 1) >> TileShift;
    tilesY_ = (height_ + TileSide - 1) >> TileShift;
    std::vector<std::uint32_t>(std::size_t(tilesX_) * tilesY_, 0).swap(table_);
    std::vector<std::unique_ptr<Tile>>().swap(tiles_);
    std::vector<std::uint32_t>().swap(freeSlots_);
    setPixels_ = 0;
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

    const bool xMajor = std::llabs(std::int64_t(b.X) - a.X) >= std::llabs(std::int64_t(b.Y) - a.Y);
    QVarLengthArray<QRect, 64> runs;
    bool open = false;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    auto closeRun = [&] {
        if (open)
            runs.append(QRect(QPoint(minX, minY), QPoint(maxX, maxY)));
        open = false;
    };

    ForEachSegmentPixel(a, b, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            closeRun();
            return;
        }
        togglePixel(x, y);
        if (!dirty)
            return;
        if (open) {
            const int nMinX = std::min(minX, x), nMaxX = std::max(maxX, x);
            const int nMinY = std::min(minY, y), nMaxY = std::max(maxY, y);
            const int majorSpan = xMajor ? nMaxX - nMinX : nMaxY - nMinY;
            const int minorSpan = xMajor ? nMaxY - nMinY : nMaxX - nMinX;
            if (majorSpan < RunMajorSpan && minorSpan < RunMinorSpan) {
                minX = nMinX, maxX = nMaxX, minY = nMinY, maxY = nMaxY;
                return;
            }
            closeRun();
        }
        open = true;
        minX = maxX = x;
        minY = maxY = y;
    });
    closeRun();

    if (!dirty || runs.isEmpty())
        return;
    // Rectangles added top to bottom are appended to a region cheaply; out of order, each one
    // costs a full union.
    if (runs.front().top() > runs.back().top())
        std::reverse(runs.begin(), runs.end());
    QRegion changed;
    for (const QRect& r : runs)
        changed += r;
    if (dirty->rectCount() > MaxDirtyRects)
        *dirty = dirty->boundingRect() | changed.boundingRect();
    else
        *dirty += changed;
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
    if (!dirty || used.empty())
        return;
    // Row by row, left to right: each tile's rectangle then extends the region at its end.
    std::sort(used.begin(), used.end());
    QRegion cleared;
    for (std::uint32_t tileNo : used)
        cleared += tileRect(tileNo);
    *dirty += cleared;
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
           freeSlots_.capacity() * sizeof(std::uint32_t);
}

void InvertLayer::paint(QPainter& painter, const QImage& picture, const QRect& rect,
                        const QColor& background) const {
    const QRect area = rect & QRect(0, 0, width_, height_);
    if (area.isEmpty())
        return;
    const std::uint32_t fill = 0xff000000 | (background.rgb() & 0x00ffffff);
    const int stripRows = std::clamp(StripPixels / area.width(), 1, area.height());
    QImage strip(area.width(), stripRows, QImage::Format_RGB32);
    if (strip.isNull())
        return;
    const int firstTileX = area.left() >> TileShift;
    const int lastTileX = area.right() >> TileShift;

    for (int top = area.top(); top <= area.bottom(); top += stripRows) {
        const QRect stripRect(area.left(), top, area.width(),
                              std::min(stripRows, area.bottom() + 1 - top));
        const QRect shown = picture.isNull() ? QRect() : stripRect & picture.rect();
        if (shown != stripRect || picture.format() != QImage::Format_RGB32) {
            for (int y = 0; y < stripRect.height(); ++y) {
                auto* line = reinterpret_cast<std::uint32_t*>(strip.scanLine(y));
                std::fill(line, line + stripRect.width(), fill);
            }
        }

        if (!shown.isEmpty()) {
            const int dx = shown.left() - stripRect.left();
            const int dy = shown.top() - stripRect.top();
            if (picture.format() == QImage::Format_RGB32 ||
                picture.format() == QImage::Format_ARGB32_Premultiplied) {
                const bool opaque = picture.format() == QImage::Format_RGB32;
                for (int y = 0; y < shown.height(); ++y) {
                    const auto* src = reinterpret_cast<const std::uint32_t*>(
                                          picture.constScanLine(shown.top() + y)) +
                                      shown.left();
                    auto* dst = reinterpret_cast<std::uint32_t*>(strip.scanLine(dy + y)) + dx;
                    if (opaque)
                        std::memcpy(dst, src, std::size_t(shown.width()) * 4);
                    else
                        BlendOver(dst, src, shown.width());
                }
            } else {
                // Any other format: convert only the part shown here.
                const QImage part =
                    picture.copy(shown).convertToFormat(QImage::Format_ARGB32_Premultiplied);
                for (int y = 0; y < part.height(); ++y) {
                    const auto* src = reinterpret_cast<const std::uint32_t*>(part.constScanLine(y));
                    auto* dst = reinterpret_cast<std::uint32_t*>(strip.scanLine(dy + y)) + dx;
                    BlendOver(dst, src, part.width());
                }
            }
        }

        for (int y = stripRect.top(); y <= stripRect.bottom(); ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(strip.scanLine(y - stripRect.top()));
            const std::uint32_t* tableRow = &table_[std::size_t(y >> TileShift) * tilesX_];
            for (int tx = firstTileX; tx <= lastTileX; ++tx) {
                const std::uint32_t entry = tableRow[tx];
                if (entry == 0)
                    continue;
                const int tileLeft = tx << TileShift;
                const int lo = std::max(area.left(), tileLeft) - tileLeft;
                const int hi = std::min(area.right(), tileLeft + TileSide - 1) - tileLeft;
                std::uint64_t bits = tiles_[entry - 1]->rows[y & (TileSide - 1)];
                bits &= (~std::uint64_t(0) << lo) & (~std::uint64_t(0) >> (TileSide - 1 - hi));
                const int offset = tileLeft - area.left();
                while (bits) {
                    line[offset + std::countr_zero(bits)] ^= InvertMask;
                    bits &= bits - 1;
                }
            }
        }

        painter.drawImage(stripRect.topLeft(), strip,
                          QRect(0, 0, stripRect.width(), stripRect.height()));
    }
}

}  // namespace hse
