/*
 * Maps between picture-box widget coordinates, scrolled content coordinates and picture pixels for
 * a zoom held as the fraction num/den. Integer mappings use 64-bit floor and ceiling division, so
 * a pixel's block of screen columns is exact at levels such as 2/3 or 3/2. The static methods
 * choose levels from the ladder. The instance methods read the picture size, zoom and offset the
 * caller sets, and zoomAt is the only method that changes them. FirstColumn and LastColumn give
 * the column rule that pictureRectToWidget and overlayCoordinate share, and widgetRectToPicture
 * inverts it.
 */
#include "editing/ViewTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hse {

namespace {

// C++ division truncates toward zero, so for a positive divisor a negative inexact quotient is
// lowered by one. Example: -7 / 2 gives q = -3 with remainder -1, and the result is -4.
int64_t FloorDiv(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// Ceiling by negating both ways: CeilDiv(7, 2) = -FloorDiv(-7, 2) = 4.
int64_t CeilDiv(int64_t n, int64_t d) {
    return -FloorDiv(-n, d);
}

// The first and last content columns (or rows) that show picture column p.
int64_t FirstColumn(int64_t p, Zoom z) {
    // Above 1x, pixel p starts at the first column c with floor(c * den / num) == p. Example at
    // 3/2: pixel 0 covers columns 0..1 and pixel 1 covers only column 2. Below 1x, first and last
    // are the one column floor(p * zoom); at 1/3, pixel 5 lies in column 1.
    return z.num >= z.den ? CeilDiv(p * z.num, z.den) : FloorDiv(p * z.num, z.den);
}

int64_t LastColumn(int64_t p, Zoom z) {
    return z.num >= z.den ? CeilDiv((p + 1) * z.num, z.den) - 1 : FloorDiv(p * z.num, z.den);
}

// Saturates 64-bit results into int instead of wrapping.
int ClampInt(int64_t v) {
    return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// The ladder must stay in ascending order, because nextLevel and fitLevel take the first match
// from one end.
const std::array<Zoom, 19>& ViewTransform::levels() {
    static const std::array<Zoom, 19> ladder{{{1, 16},
                                              {1, 12},
                                              {1, 8},
                                              {1, 6},
                                              {1, 4},
                                              {1, 3},
                                              {1, 2},
                                              {2, 3},
                                              {1, 1},
                                              {3, 2},
                                              {2, 1},
                                              {3, 1},
                                              {4, 1},
                                              {6, 1},
                                              {8, 1},
                                              {12, 1},
                                              {16, 1},
                                              {24, 1},
                                              {32, 1}}};
    return ladder;
}

// Comparisons cross-multiply, so z need not be a level. Example: from 5/4, In gives 3/2 and Out
// gives 1/1. Past either end, the end level is returned.
Zoom ViewTransform::nextLevel(Zoom z, ZoomStep step) {
    const auto& ladder = levels();
    if (step == ZoomStep::In) {
        for (const Zoom& level : ladder)
            if (z < level)
                return level;
        return ladder.back();
    }
    for (auto it = ladder.rbegin(); it != ladder.rend(); ++it)
        if (*it < z)
            return *it;
    return ladder.front();
}

// Tries levels from largest down and takes the first whose ceiling-rounded size fits. Example:
// 1000x600 in 400x300 rejects 2/3 (667 wide) and 1/2 (500 wide), then takes 1/3 (334x200).
Zoom ViewTransform::fitLevel(QSize picture, QSize viewport) {
    const auto& ladder = levels();
    for (auto it = ladder.rbegin(); it != ladder.rend(); ++it) {
        if (CeilDiv(int64_t(picture.width()) * it->num, it->den) <= viewport.width() &&
            CeilDiv(int64_t(picture.height()) * it->num, it->den) <= viewport.height())
            return *it;
    }
    return ladder.front();
}

QSize ViewTransform::contentSize() const {
    // Rounding up counts a partly covered screen pixel. Example: 10 pixels at 1/3 give 4 columns.
    // A negative size is treated as 0.
    return QSize(ClampInt(CeilDiv(int64_t(std::max(picture_.width(), 0)) * zoom_.num, zoom_.den)),
                 ClampInt(CeilDiv(int64_t(std::max(picture_.height(), 0)) * zoom_.num, zoom_.den)));
}

QPoint ViewTransform::clampedOffset(QPoint offset, QSize viewport) const {
    const QSize content = contentSize();
    // When the content is smaller than the viewport, the upper bound is 0, so the offset is pinned
    // at 0.
    return QPoint(std::clamp(offset.x(), 0, std::max(0, content.width() - viewport.width())),
                  std::clamp(offset.y(), 0, std::max(0, content.height() - viewport.height())));
}

QPoint ViewTransform::widgetToPixelUnclamped(QPointF widget) const {
    // Example at 3/2 with offset 0: widget x 2.7 gives floor(1.8) = 1, the pixel drawn in column
    // 2. The double is clamped before converting to int, because converting an out-of-range double
    // to int is undefined.
    const double x = std::floor((widget.x() + offset_.x()) * zoom_.den / zoom_.num);
    const double y = std::floor((widget.y() + offset_.y()) * zoom_.den / zoom_.num);
    return QPoint(int(std::clamp(x, double(INT32_MIN), double(INT32_MAX))),
                  int(std::clamp(y, double(INT32_MIN), double(INT32_MAX))));
}

QPoint ViewTransform::widgetToPixel(QPointF widget) const {
    const QPoint p = widgetToPixelUnclamped(widget);
    // The max with 0 keeps the clamp range valid for an empty picture, where the result is (0, 0).
    return QPoint(std::clamp(p.x(), 0, std::max(picture_.width() - 1, 0)),
                  std::clamp(p.y(), 0, std::max(picture_.height() - 1, 0)));
}

QPointF ViewTransform::widgetToPicture(QPointF widget) const {
    // The pointer is taken at its screen pixel's centre (floor + 0.5), and 0.5 is subtracted so
    // that pixel centres come out whole. Examples: at 1x, widget 4.3 gives 4.0; at 2x, widget 1
    // gives 1.5 / 2 - 0.5 = 0.25.
    return QPointF((std::floor(widget.x()) + offset_.x() + 0.5) * zoom_.den / zoom_.num - 0.5,
                   (std::floor(widget.y()) + offset_.y() + 0.5) * zoom_.den / zoom_.num - 0.5);
}

QRect ViewTransform::pixelToWidget(QPoint p) const {
    return pictureRectToWidget(QRect(p, QSize(1, 1)));
}

QRect ViewTransform::pictureRectToWidget(const QRect& pixels) const {
    // QRect right() and bottom() are inclusive, so the last pixel's LastColumn is the inclusive
    // right edge. Example at 3/2: pixels 0..1 give columns 0..2.
    if (pixels.isEmpty())
        return QRect();
    const int64_t left = FirstColumn(pixels.left(), zoom_) - offset_.x();
    const int64_t top = FirstColumn(pixels.top(), zoom_) - offset_.y();
    const int64_t right = LastColumn(pixels.right(), zoom_) - offset_.x();
    const int64_t bottom = LastColumn(pixels.bottom(), zoom_) - offset_.y();
    return QRect(QPoint(ClampInt(left), ClampInt(top)), QPoint(ClampInt(right), ClampInt(bottom)));
}

QRect ViewTransform::widgetRectToPicture(const QRect& widget) const {
    if (widget.isEmpty())
        return QRect();
    const int64_t c0x = int64_t(widget.left()) + offset_.x();
    const int64_t c1x = int64_t(widget.right()) + offset_.x();
    const int64_t c0y = int64_t(widget.top()) + offset_.y();
    const int64_t c1y = int64_t(widget.bottom()) + offset_.y();
    // Above 1x a column shows one pixel, so both ends use floor. Below 1x a column shows its whole
    // footprint. Example at 1/3: column 1 gives pixels floor(3) = 3 to ceil(6) - 1 = 5. The result
    // is then cut to the picture.
    const bool up = zoom_.num >= zoom_.den;
    auto last = [&](int64_t c) {
        return up ? FloorDiv(c * zoom_.den, zoom_.num)
                  : CeilDiv((c + 1) * zoom_.den, zoom_.num) - 1;
    };
    const QRect r(QPoint(ClampInt(FloorDiv(c0x * zoom_.den, zoom_.num)),
                         ClampInt(FloorDiv(c0y * zoom_.den, zoom_.num))),
                  QPoint(ClampInt(last(c1x)), ClampInt(last(c1y))));
    return r & QRect(QPoint(0, 0), picture_);
}

int ViewTransform::overlayCoordinate(int p) const {
    // The middle of the block, rounded down. Example at 3x: pixel 2 spans columns 6..8 and gives
    // 7. At 1x, both ends are p.
    return ClampInt(FloorDiv(FirstColumn(p, zoom_) + LastColumn(p, zoom_), 2));
}

HSPoint ViewTransform::overlayPoint(HSPoint p) const {
    return {overlayCoordinate(p.X), overlayCoordinate(p.Y)};
}

// Finds the picture point under the anchor at the old factor, then the offset that puts it there
// at the new factor. Example: anchor 100, offset 0, going from 1x to 2x gives offset 100.
QPoint ViewTransform::zoomAt(Zoom zoom, QPointF widgetAnchor) {
    const double px = (widgetAnchor.x() + offset_.x()) / zoom_.factor();
    const double py = (widgetAnchor.y() + offset_.y()) / zoom_.factor();
    zoom_ = zoom;
    offset_ = QPoint(int(std::lround(px * zoom.factor() - widgetAnchor.x())),
                     int(std::lround(py * zoom.factor() - widgetAnchor.y())));
    return offset_;
}

}  // namespace hse
