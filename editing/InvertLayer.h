#pragma once

#include <functional>

#include <cstdint>
#include <memory>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

#include "core/HotSpotTypes.h"
#include "editing/ViewTransform.h"

class QPainter;

namespace hse {

// The drawn segments over a picture, kept apart from it: one bit per pixel, in 64x64 tiles
// allocated when first touched, so a huge picture costs almost nothing until drawn on and
// clearing only frees what was used. Toggling a pixel twice restores it. paint() composes the
// picture and the layer for one rectangle: layer pixels show the picture's colour inverted.
//
// Zoomed views. Overlays stay one screen pixel wide at every zoom, so away from 1x they are not
// the mask scaled up or down. Beside the mask the layer keeps the segments currently drawn:
// drawing a segment that is already there removes it, so the list holds exactly the segments
// drawn an odd number of times (a segment a-b and its reverse b-a are different segments, as
// they cover different end pixels). A zoomed paint inverts, in the screen image, the pixels of
// the screen segment between the overlay points (ViewTransform::overlayPoint) of each listed
// segment's ends, chosen by the same rule as at 1x; where segments cross, the inversions
// cancel as they do in the mask. At 1x the overlay point of a pixel is the pixel itself, so
// this gives exactly the mask, and a 1x view paints from the mask as before.
//
// The picture is scaled at paint time for the visible rectangle only, through a strip buffer of
// at most 1 MiB: above 1x each screen pixel shows the picture pixel under it (crisp squares),
// below 1x the average of a grid of up to 4x4 samples spread over its footprint (a box filter,
// exact up to 1/4 and sampled beyond, so that the cost follows the screen, not the picture).
// Below 1x those samples are scattered over many rows of a large picture, so the zoomed
// picture (smaller than the picture itself) is composed once for the zoom and kept: later
// paints at that zoom copy from it, and it is made again only for another zoom, picture or
// background.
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
    int segmentCount() const { return int(drawnSegments().size()); }

    bool isSet(int x, int y) const;
    bool isEmpty() const;
    // Bytes held by the layer (tile table and tiles).
    std::size_t memoryBytes() const;

    // Paints rect of the picture at the same place in painter's coordinates, layer applied.
    // Where picture is null or smaller, background stands in for it.
    void paint(QPainter& painter, const QImage& picture, const QRect& rect,
               const QColor& background) const;
    // Paints rect (widget coordinates of view) of the zoomed picture with the layer's segments
    // over it, at the same place in painter's coordinates; only the part that shows the picture
    // is painted. The view's picture size is taken to be the layer's.
    void paint(QPainter& painter, const QImage& picture, const QRect& rect,
               const ViewTransform& view, const QColor& background) const;

    // Largest layer side: pictures and blank areas are at most this many pixels wide and high.
    static constexpr int MaxSide = 32767;

private:
    // Composes the rows of `rows` (picture coordinates) of the picture with the layer into the
    // lines lineAt gives, each for the pixel at rows.left() of its row.
    void composeRows(const QImage& picture, const QRect& rows, std::uint32_t fill,
                     const std::function<std::uint32_t*(int)>& lineAt) const;
    static constexpr int TileShift = 6;
    static constexpr int TileSide = 1 << TileShift;

    // One 64x64 block of the layer: bit i of rows[y] is the pixel (left + i, top + y).
    struct Tile {
        std::uint64_t rows[TileSide] = {};
        std::uint32_t setPixels = 0;
        std::uint32_t tileNo = 0;  // its entry in table_
    };

    struct Segment {
        HSPoint a, b;
        friend bool operator==(const Segment&, const Segment&) = default;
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
    // The segments drawn an odd number of times, each once.
    const std::vector<Segment>& drawnSegments() const;
    QRect tileRect(std::uint32_t tileNo) const;
    // Whether a zoomed paint goes to the screen (with the segments, from the kept copy below
    // 1x) or makes that copy (the picture alone, sampled).
    enum class Target { Screen, ScaledCopy };
    void paintZoomed(QPainter& painter, const QImage& picture, const QRect& area,
                     const ViewTransform& view, const QColor& background,
                     Target target = Target::Screen) const;
    // The whole picture composed at the view's zoom (below 1x) over background, kept.
    const QImage& scaledPicture(const QImage& picture, const ViewTransform& view,
                                const QColor& background) const;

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
    // The zoomed picture below 1x, and what it was made from.
    mutable QImage scaled_;
    mutable qint64 scaledFrom_ = 0;
    mutable Zoom scaledZoom_;
    mutable QSize scaledSize_;
    mutable QRgb scaledBackground_ = 0;
};

}  // namespace hse
