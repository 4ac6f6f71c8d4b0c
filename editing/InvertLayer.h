#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

#include "core/HotSpotTypes.h"

class QPainter;

namespace hse {

// The drawn segments over a picture, kept apart from it: one bit per pixel, in 64x64 tiles
// allocated when first touched, so a huge picture costs almost nothing until drawn on and
// clearing only frees what was used. Toggling a pixel twice restores it. paint() composes the
// picture and the layer for one rectangle: layer pixels show the picture's colour inverted.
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
    // Removes every drawn pixel; adds the rectangles that held any to dirty.
    void clear(QRegion* dirty = nullptr);

    bool isSet(int x, int y) const;
    bool isEmpty() const;
    // Bytes held by the layer (tile table and tiles).
    std::size_t memoryBytes() const;

    // Paints rect of the picture at the same place in painter's coordinates, layer applied.
    // Where picture is null or smaller, background stands in for it.
    void paint(QPainter& painter, const QImage& picture, const QRect& rect,
               const QColor& background) const;

    // Largest layer side: pictures and blank areas are at most this many pixels wide and high.
    static constexpr int MaxSide = 32767;

private:
    static constexpr int TileShift = 6;
    static constexpr int TileSide = 1 << TileShift;

    // One 64x64 block of the layer: bit i of rows[y] is the pixel (left + i, top + y).
    struct Tile {
        std::uint64_t rows[TileSide] = {};
        std::uint32_t setPixels = 0;
        std::uint32_t tileNo = 0;  // its entry in table_
    };

    void togglePixel(int x, int y);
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
};

}  // namespace hse
