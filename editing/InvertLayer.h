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
    void resize(int width, int height);  // also clears
    int width() const { return width_; }
    int height() const { return height_; }

    // Toggles the pixels of the segment (ForEachSegmentPixel: a included, b excluded; pixels
    // outside the layer are skipped) and adds the small rectangles that changed to dirty.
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

private:
    // (implementation's own members)
    int width_ = 0;
    int height_ = 0;
};

}  // namespace hse
