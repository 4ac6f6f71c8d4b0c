#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include "editing/InvertLayer.h"
#include "editing/ViewTransform.h"

class QPainter;

namespace hse {

// Paints the picture box: the picture, or the background where there is none, with an invert
// layer's drawing over it, at 1x or through a zoomed view.
//
// At 1x Qt's painter draws the picture over the background; then, for each run of the layer's
// used tiles, the box around their set pixels is composed again in an image of our own (the
// picture's pixels copied, or drawn over the background by Qt's painter where the picture is
// translucent or missing), its set pixels are inverted there, and Qt's painter draws the box.
// Inverting through the painter's XOR raster operation instead measured about twice as slow
// over a window full of outlines, as Qt has no fast path for raster operations on images.
//
// Zoomed, the screen pixels are sampled into a strip image of our own (at most 1 MiB), because
// each screen pixel must show exactly the picture pixels ViewTransform maps it to, so that a
// click lands on the pixel drawn under it: above 1x the pixel under it (crisp squares), below
// 1x the average of a grid of up to 4x4 samples spread over its footprint (a box filter,
// exact up to 1/4 and sampled beyond, so that the cost follows the screen, not the picture).
// Translucent samples are drawn over the background by Qt's painter; the layer's segments
// are then inverted in the strip and the strip is drawn. Below 1x those samples are scattered
// over many rows of a large picture, so the zoomed picture is composed once for the zoom and
// kept: later paints at that zoom copy from it, and it is made again only for another zoom,
// picture, area or background.
class PictureRenderer {
public:
    explicit PictureRenderer(const InvertLayer& layer) : layer_(layer) {}
    // Draws between the picture and the layer's inverted pixels: the painter's coordinates are
    // content coordinates (the zoomed picture's, which at 1x are picture pixels), and only
    // `area` of them needs drawing. The inverted pixels go over it unchanged: each is the
    // picture's pixel inverted, whatever was drawn under it.
    using Underlay = std::function<void(QPainter& painter, const QRect& area)>;
    void setUnderlay(Underlay underlay);
    // The same, told the region the paint covers (in content coordinates, the painter clipped
    // to it), so that it can leave out what lies between the region's rectangles.
    using RegionUnderlay = std::function<void(QPainter& painter, const QRegion& area)>;
    void setRegionUnderlay(RegionUnderlay underlay) { underlay_ = std::move(underlay); }

    PictureRenderer(const PictureRenderer&) = delete;
    PictureRenderer& operator=(const PictureRenderer&) = delete;

    // Paints rect of the picture at the same place in painter's coordinates, layer applied.
    // Where picture is null or smaller, background stands in for it.
    void paint(QPainter& painter, const QImage& picture, const QRect& rect,
               const QColor& background) const;
    // Paints rect (widget coordinates of view) of the zoomed picture with the layer's segments
    // over it, at the same place in painter's coordinates; only the part that shows the picture
    // is painted. The view's picture size is taken to be the layer's.
    void paint(QPainter& painter, const QImage& picture, const QRect& rect,
               const ViewTransform& view, const QColor& background) const;
    // Paints each rectangle of region as the one above does, with the same pixels, but draws
    // the underlay once for all of them: the picture of every rectangle, the underlay over the
    // region, then the layer's pixels of every rectangle.
    void paint(QPainter& painter, const QImage& picture, const QRegion& region,
               const ViewTransform& view, const QColor& background) const;

private:
    // The parts of a paint, drawn in this order.
    enum Part { PicturePart = 1, UnderlayPart = 2, InvertedPart = 4, AllParts = 7 };
    // The given parts of a paint of rect (widget coordinates of view) on a painter that draws
    // at full opacity.
    void paintParts(QPainter& painter, const QImage& picture, const QRect& rect,
                    const ViewTransform& view, const QColor& background, int parts) const;
    // The 1x paint of area on a painter that draws at full opacity.
    void paintActualSize(QPainter& painter, const QImage& picture, const QRect& area,
                         const QColor& background, int parts = AllParts) const;
    // Draws again, with the layer's pixels inverted, the boxes of area around those pixels.
    void invertMask(QPainter& painter, const QImage& picture, const QRect& area,
                    const QColor& background) const;
    void paintZoomed(QPainter& painter, const QImage& picture, const QRect& area,
                     const ViewTransform& view, const QColor& background,
                     int parts = AllParts) const;
    // The zoomed paint with an underlay: the picture, the underlay over the whole area, then
    // the segments' pixels alone; fill puts a strip's picture pixels in strip_, and copy, when
    // given, is the whole zoomed picture.
    void paintZoomedUnder(QPainter& painter, const QRect& area, const ViewTransform& view,
                          const std::vector<InvertLayer::Segment>& shown,
                          const std::function<void(const QRect&)>& fill, const QImage* copy,
                          int parts) const;
    // Writes the picture sampled at the view's zoom, over background, for the content
    // rectangle `content` into target from `at` on. target is Format_RGB32.
    void sample(const QImage& picture, const ViewTransform& view, const QRect& content,
                const QColor& background, QImage& target, QPoint at) const;
    // The whole picture composed at the view's zoom (below 1x) over background, kept.
    const QImage& scaledPicture(const QImage& picture, const ViewTransform& view,
                                const QColor& background) const;
    // image itself when it has that format and at least that size, else made so.
    static QImage& scratch(QImage& image, QSize size, QImage::Format format);

    const InvertLayer& layer_;
    RegionUnderlay underlay_;
    // Only the inverted pixels of a box or strip, the rest transparent, when an underlay is
    // drawn under them.
    mutable QImage sparse_;
    // The box of invertMask, the strip of a zoomed paint and the premultiplied samples of a
    // translucent picture, kept between paints.
    mutable QImage box_;
    mutable QImage strip_;
    mutable QImage samples_;
    // The zoomed picture below 1x, and what it was made from.
    mutable QImage scaled_;
    mutable qint64 scaledFrom_ = 0;
    mutable Zoom scaledZoom_;
    mutable QSize scaledSize_;
    mutable QRgb scaledBackground_ = 0;
};

}  // namespace hse
