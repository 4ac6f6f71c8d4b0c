#pragma once

#include <array>

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include "core/HotSpotTypes.h"

namespace hse {

// A zoom factor num/den. Kept as a fraction so that mapping pixels at 1/3 or 3/2 is exact.
struct Zoom {
    int num = 1;
    int den = 1;
    double factor() const { return double(num) / den; }
    friend bool operator==(const Zoom& l, const Zoom& r) { return l.num * r.den == r.num * l.den; }
    friend bool operator<(const Zoom& l, const Zoom& r) { return l.num * r.den < r.num * l.den; }
};

enum class ZoomStep { In, Out };

// How the picture window's view maps screen pixels to picture pixels: a zoom level and a
// scroll offset. Widget coordinates are the picture box's own; adding the offset gives
// content coordinates, where the zoomed picture's top-left corner is at (0, 0). Everything
// outside the view (positions shown to the user, stored points, hit tests) is in picture
// pixels.
//
// Picture pixel p covers the content columns c with floor(c / zoom) == p, so a click maps to
// the pixel drawn under it. Above 1x that is a block of whole screen pixels (crisp squares);
// below 1x each screen pixel shows the average of the picture pixels in its footprint
// [c / zoom, (c + 1) / zoom), and picture pixel p lies in the screen pixel floor(p * zoom).
class ViewTransform {
public:
    // The zoom ladder, smallest first: 1/16 up to 32 times.
    static const std::array<Zoom, 19>& levels();
    // The next level in or out from z (z need not be a level); the ends of the ladder stay.
    static Zoom nextLevel(Zoom z, ZoomStep step);
    // The largest level at which a picture of this size fits the viewport; 1/16 at least.
    static Zoom fitLevel(QSize picture, QSize viewport);

    void setPictureSize(QSize size) { picture_ = size; }
    QSize pictureSize() const { return picture_; }
    void setZoom(Zoom zoom) { zoom_ = zoom; }
    Zoom zoom() const { return zoom_; }
    bool isActualSize() const { return zoom_.num == zoom_.den; }
    // The content coordinate shown at the widget's (0, 0).
    void setOffset(QPoint offset) { offset_ = offset; }
    QPoint offset() const { return offset_; }

    // Size of the zoomed picture in screen pixels: every pixel that shows part of it.
    QSize contentSize() const;
    // The offsets allowed for a viewport: 0 up to content minus viewport on each axis.
    QPoint clampedOffset(QPoint offset, QSize viewport) const;

    // The picture pixel under a widget position, clamped into the picture.
    QPoint widgetToPixel(QPointF widget) const;
    // The same, not clamped (may lie outside the picture).
    QPoint widgetToPixelUnclamped(QPointF widget) const;
    // A widget position in picture pixels where pixel p's centre is exactly p: the pointer is
    // taken at the centre of the screen pixel it is over. For distances (handles, snapping).
    QPointF widgetToPicture(QPointF widget) const;
    // The screen pixels (widget coordinates) that show picture pixel p: a block above 1x, the
    // one screen pixel holding it below.
    QRect pixelToWidget(QPoint p) const;
    // The widget rectangle that shows every pixel of a rectangle of picture pixels.
    QRect pictureRectToWidget(const QRect& pixels) const;
    // The picture pixels (clamped into the picture) shown by a rectangle of widget pixels.
    QRect widgetRectToPicture(const QRect& widget) const;
    // The content pixel where overlays place picture pixel p: the middle of its block above 1x,
    // the screen pixel holding it below. At 1x it is p itself.
    HSPoint overlayPoint(HSPoint p) const;
    // One coordinate of overlayPoint (the rule is the same on both axes).
    int overlayCoordinate(int p) const;

    // Zooms to `zoom` keeping the picture point under `widgetAnchor` under it; returns the new
    // offset (before any clamping to the scroll range, which the caller applies).
    QPoint zoomAt(Zoom zoom, QPointF widgetAnchor);

private:
    QSize picture_;
    Zoom zoom_;
    QPoint offset_;
};

}  // namespace hse
