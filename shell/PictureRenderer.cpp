/*
 * Composes what the picture box shows: the picture over a background colour, an optional underlay
 * drawn by the caller, and the invert layer's pixels flipped in colour on top. At 1x, paint and
 * paintActualSize draw straight from the picture, and invertMask recomposes only the boxes around
 * set layer pixels. Zoomed, paintZoomed fills row strips of a scratch image by sampling, or below
 * 1x by copying the cached zoomed picture from scaledPicture, then inverts the layer's recorded
 * segments drawn between mapped endpoints. The scratch images strip_, box_, sparse_ and samples_
 * and the zoomed-picture cache persist across calls and are reused. With an underlay, inverted
 * pixels go through transparent images so they cover it only where set.
 */
#include "shell/PictureRenderer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include <QPainter>
#include <QPoint>

#include "core/Polygon.h"

namespace hse {

namespace {

// Pixels composed at a time by a zoomed paint, and the most a tile mask holds: 1 MiB each.
constexpr int StripPixels = 1 << 18;

// XOR with this mask flips the red, green and blue bytes and leaves alpha, so a pixel inverted
// twice is back to its own colour.
constexpr std::uint32_t InvertMask = 0x00FFFFFF;

// An empty list to loop over when the inverted part is not asked for, so paintZoomed picks its
// range with one expression.
const std::vector<InvertLayer::Segment>& NoSegments() {
    static const std::vector<InvertLayer::Segment> none;
    return none;
}

inline std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
    return detail::FloorDiv<std::int64_t>(n, d);
}

// Maps a picture coordinate to the content coordinate a segment endpoint is drawn at: integer
// zooms by a multiply, zooms below 1x by a floor division, other zooms by a table filled once from
// view.overlayCoordinate for 0 up to extent, with the view asked directly outside it.
class OverlayMapper {
public:
    OverlayMapper(const ViewTransform& view, int extent) : view_(view) {
        const Zoom z = view.zoom();
        if (z.den == 1) {
            scale_ = z.num;
            // At an integer zoom a picture pixel covers num screen pixels; adding (num-1)/2 lands
            // on its middle one, so at 4x pixel 3 maps to 12 + 1 = 13.
            half_ = (z.num - 1) / 2;
            return;
        }
        if (z.num < z.den) {
            // Below 1x a pixel's overlay point is simply the screen pixel holding it.
            downNum_ = z.num;
            downDen_ = z.den;
            return;
        }
        // A negative extent gives an empty table, so every lookup falls through to the view.
        table_.resize(std::size_t(std::max(extent, 0)));
        for (int p = 0; p < extent; ++p)
            table_[std::size_t(p)] = view.overlayCoordinate(p);
    }

    int operator()(int p) const {
        // The product is widened and clamped so a far-off coordinate at a high zoom cannot
        // overflow int.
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
    // Held by reference: the mapper must not outlive the view it was built from.
    const ViewTransform& view_;
    int scale_ = 0;
    int half_ = 0;
    int downNum_ = 0;
    int downDen_ = 0;
    std::vector<int> table_;
};

// The average of n = count samples whose channels were summed in two lanes each.
inline std::uint32_t Average(std::uint32_t rb, std::uint32_t ag, std::uint32_t mul) {
    // Each lane holds a sum of at most 16 bytes, 4080, so it fits 16 bits, and with mul about 2^20
    // / n the product stays under 2^32; adding half of 2^20 rounds to nearest. For n = 4, a lane
    // summing 510 gives (510 * 262144 + 524288) >> 20 = 128.
    const auto avg = [mul](std::uint32_t sum) { return (sum * mul + (1u << 19)) >> 20; };
    // The A and G sums sit in ag's high and low lanes, R and B in rb's, and are put back in ARGB
    // order.
    return (avg(ag >> 16) << 24) | (avg(rb >> 16) << 16) | (avg(ag & 0xffff) << 8) |
           avg(rb & 0xffff);
}

// One screen row below 1x where every sample lies in the source: K rows of K samples each, the
// source column of sample (r, t) of screen pixel i at columns[(i * K + r) * K + t]. The
// averages stay premultiplied; opaque sources give opaque pixels.
template <int K>
void DownscaleRow(std::uint32_t* line, const std::uint32_t* const* rows, const int* columns,
                  int width, std::uint32_t mul, bool opaque) {
    // columns advances K*K entries per screen pixel, the layout sample fills it in.
    for (int i = 0; i < width; ++i, columns += K * K) {
        std::uint32_t rb = 0, ag = 0;
        for (int r = 0; r < K; ++r) {
            const std::uint32_t* src = rows[r];
            for (int t = 0; t < K; ++t) {
                const std::uint32_t p = src[columns[r * K + t]];
                // Splitting each pixel into two masks of alternate bytes lets one addition sum two
                // channels at once without carries reaching the next.
                rb += p & 0x00ff00ff;
                ag += (p >> 8) & 0x00ff00ff;
            }
        }
        const std::uint32_t p = Average(rb, ag, mul);
        // For an opaque source the alpha byte is set outright rather than taken from the average.
        line[i] = opaque ? (p | 0xff000000) : p;
    }
}

}  // namespace

// Adapts a rectangle underlay to the region form the renderer calls: it gets the region's bounding
// rectangle, while the painter's clip keeps its drawing inside the region itself.
void PictureRenderer::setUnderlay(Underlay underlay) {
    if (!underlay) {
        underlay_ = {};
        return;
    }
    underlay_ = [underlay = std::move(underlay)](QPainter& painter, const QRegion& area) {
        underlay(painter, area.boundingRect());
    };
}

QImage& PictureRenderer::scratch(QImage& image, QSize size, QImage::Format format) {
    // The kept image is reused while its format matches and it is at least as large as asked;
    // callers use only the top-left part they need.
    if (image.format() != format || image.width() < size.width() ||
        image.height() < size.height()) {
        // In the same format it grows to cover both sizes and never shrinks, so alternating a wide
        // strip and a tall one does not reallocate each time.
        const QSize grown = image.format() == format ? size.expandedTo(image.size()) : size;
        image = QImage();  // the old one goes before the new one is made
        // A failed allocation leaves a null image; each caller of scratch checks for that and
        // draws nothing further.
        image = QImage(grown, format);
    }
    return image;
}

void PictureRenderer::paint(QPainter& painter, const QImage& picture, const QRect& rect,
                            const QColor& background) const {
    // Content coordinates: only the part of rect inside the layer's size is drawn, whatever the
    // picture's own size.
    const QRect area = rect & QRect(0, 0, layer_.width(), layer_.height());
    if (area.isEmpty())
        return;
    if (painter.opacity() == 1.0) {
        paintActualSize(painter, picture, area, background);
        return;
    }
    // A painter with an opacity of its own gets the composed pixels in strips of an image, so
    // that what it draws is the finished picture, drawn once.
    const int stripRows = std::clamp(StripPixels / area.width(), 1, area.height());
    QImage& strip = scratch(strip_, QSize(area.width(), stripRows), QImage::Format_RGB32);
    if (strip.isNull())
        return;
    for (int top = area.top(); top <= area.bottom(); top += stripRows) {
        const QRect stripRect(area.left(), top, area.width(),
                              std::min(stripRows, area.bottom() + 1 - top));
        {
            QPainter onStrip(&strip);
            // The translation lets paintActualSize work in content coordinates while writing at
            // the strip's origin.
            onStrip.translate(-stripRect.topLeft());
            paintActualSize(onStrip, picture, stripRect, background);
        }
        painter.drawImage(stripRect.topLeft(), strip,
                          QRect(0, 0, stripRect.width(), stripRect.height()));
    }
}

void PictureRenderer::paintActualSize(QPainter& painter, const QImage& picture, const QRect& area,
                                      const QColor& background, int parts) const {
    // The mode is forced to SourceOver for the parts and restored at the end, so a caller's
    // composition mode affects neither the layering here nor what is drawn after.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (parts & PicturePart) {
        const QRect shown = picture.isNull() ? QRect() : area & picture.rect();
        // The background goes under the picture only where the picture leaves a gap or may be
        // see-through; QColor::rgb gives the background opaque.
        if (shown != area || picture.hasAlphaChannel())
            painter.fillRect(area, QColor(background.rgb()));
        if (!shown.isEmpty())
            painter.drawImage(shown.topLeft(), picture, shown);
    }
    if (underlay_ && (parts & UnderlayPart)) {
        painter.save();
        // The clip keeps an underlay that draws beyond area from covering pixels outside it.
        painter.setClipRect(area, Qt::IntersectClip);
        underlay_(painter, QRegion(area));
        painter.restore();
    }
    if (parts & InvertedPart)
        invertMask(painter, picture, area, background);
    painter.setCompositionMode(mode);
}

void PictureRenderer::invertMask(QPainter& painter, const QImage& picture, const QRect& area,
                                 const QColor& background) const {
    // An empty layer has nothing to invert.
    if (layer_.isEmpty())
        return;
    constexpr int Shift = InvertLayer::TileShift;
    constexpr int Side = InvertLayer::TileSide;
    // At most this many tiles go into one box.
    constexpr int MaxRunTiles = StripPixels / (Side * Side);
    // An RGB32 picture has no alpha, so its rows can be copied as the box's composed pixels; any
    // other picture is drawn over the background.
    const bool opaque = !picture.isNull() && picture.format() == QImage::Format_RGB32;
    const int firstX = area.left() >> Shift, lastX = area.right() >> Shift;
    // A tile row spans Side picture rows, of which only top through bottom fall inside the area.
    for (int ty = area.top() >> Shift; ty <= area.bottom() >> Shift; ++ty) {
        const int top = std::max(area.top(), ty << Shift);
        const int bottom = std::min(area.bottom(), (ty << Shift) + Side - 1);
        for (int tx = firstX; tx <= lastX; ++tx) {
            if (!layer_.tileUsed(tx, ty))
                continue;
            int end = tx;
            // Neighbouring used tiles merge into one run, capped at MaxRunTiles so the run's box
            // never exceeds StripPixels pixels.
            while (end < lastX && end - tx + 1 < MaxRunTiles && layer_.tileUsed(end + 1, ty))
                ++end;
            // The box of the set pixels in this run of used tiles, within area.
            const int runLeft = std::max(area.left(), tx << Shift);
            const int runRight = std::min(area.right(), ((end + 1) << Shift) - 1);
            int minX = runRight + 1, maxX = runLeft - 1, minY = bottom + 1, maxY = top - 1;
            for (int y = top; y <= bottom; ++y) {
                for (int t = tx; t <= end; ++t) {
                    const int tileLeft = t << Shift;
                    const int lo = std::max(runLeft, tileLeft) - tileLeft;
                    const int hi = std::min(runRight, tileLeft + Side - 1) - tileLeft;
                    std::uint64_t bits = layer_.tileRow(t, y);
                    // The shifts keep only bits lo through hi, the tile's columns inside both run
                    // and area; bit i is column tileLeft + i.
                    bits &= (~std::uint64_t(0) << lo) & (~std::uint64_t(0) >> (Side - 1 - hi));
                    if (!bits)
                        continue;
                    minY = std::min(minY, y);
                    maxY = y;
                    // The lowest and highest set bits give the leftmost and rightmost set columns
                    // in this row of the tile.
                    minX = std::min(minX, tileLeft + std::countr_zero(bits));
                    maxX = std::max(maxX, tileLeft + Side - 1 - std::countl_zero(bits));
                }
            }
            // The outer loop's ++tx then moves past the run just handled.
            tx = end;
            // A run whose tiles are used but hold no set pixel inside the area draws nothing.
            if (minY > maxY)
                continue;
            // The box composed again in an image of our own, its set pixels inverted there,
            // and drawn over what the painter drew.
            const QRect box(QPoint(minX, minY), QPoint(maxX, maxY));
            QImage& composed = scratch(box_, box.size(), QImage::Format_RGB32);
            if (composed.isNull())
                return;
            // Rows are copied straight from the picture when it is opaque and covers the whole
            // box; otherwise background and picture are painted as paintActualSize does.
            if (opaque && picture.rect().contains(box)) {
                for (int y = box.top(); y <= box.bottom(); ++y)
                    std::memcpy(composed.scanLine(y - box.top()),
                                reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y)) +
                                    box.left(),
                                std::size_t(box.width()) * 4);
            } else {
                QPainter onBox(&composed);
                onBox.translate(-box.topLeft());
                const QRect shown = picture.isNull() ? QRect() : box & picture.rect();
                onBox.fillRect(box, QColor(background.rgb()));
                if (!shown.isEmpty())
                    onBox.drawImage(shown.topLeft(), picture, shown);
            }
            // With an underlay drawn, only the inverted pixels may cover it: they go to an
            // image of their own, transparent elsewhere.
            QImage* sparse = nullptr;
            // Without an underlay the whole box can be drawn, as its uninverted pixels are the
            // same picture and background already painted beneath.
            if (underlay_) {
                sparse = &scratch(sparse_, box.size(), QImage::Format_ARGB32_Premultiplied);
                if (sparse->isNull())
                    return;
            }
            for (int y = box.top(); y <= box.bottom(); ++y) {
                auto* line = reinterpret_cast<std::uint32_t*>(composed.scanLine(y - box.top()));
                std::uint32_t* only = nullptr;
                if (sparse) {
                    only = reinterpret_cast<std::uint32_t*>(sparse->scanLine(y - box.top()));
                    // Zeroed pixels are fully transparent in premultiplied ARGB, so only the
                    // pixels set below cover the underlay.
                    std::memset(only, 0, std::size_t(box.width()) * 4);
                }
                for (int t = box.left() >> Shift; t <= box.right() >> Shift; ++t) {
                    const int tileLeft = t << Shift;
                    const int lo = std::max(box.left(), tileLeft) - tileLeft;
                    const int hi = std::min(box.right(), tileLeft + Side - 1) - tileLeft;
                    std::uint64_t bits = layer_.tileRow(t, y);
                    bits &= (~std::uint64_t(0) << lo) & (~std::uint64_t(0) >> (Side - 1 - hi));
                    const int offset = tileLeft - box.left();
                    while (bits) {
                        const int x = offset + std::countr_zero(bits);
                        // countr_zero finds the next set column and bits &= bits - 1 clears it, so
                        // each set pixel is visited once.
                        line[x] ^= InvertMask;
                        if (only)
                            only[x] = line[x] | 0xff000000u;
                        bits &= bits - 1;
                    }
                }
            }
            // Only the box's size is drawn; the scratch image may be larger from an earlier use.
            painter.drawImage(box.topLeft(), sparse ? *sparse : composed,
                              QRect(QPoint(0, 0), box.size()));
        }
    }
}

void PictureRenderer::paint(QPainter& painter, const QImage& picture, const QRect& rect,
                            const ViewTransform& view, const QColor& background) const {
    // A copy given the layer's size as its picture size, so contentSize and the mappings follow
    // the area, not whatever the caller's view held.
    ViewTransform v = view;
    v.setPictureSize(QSize(layer_.width(), layer_.height()));
    // The content sits at -offset in widget coordinates; area is the repainted part of it.
    const QRect area = rect & QRect(-v.offset(), v.contentSize());
    if (area.isEmpty())
        return;
    if (v.isActualSize()) {
        // At 1x widget and content differ only by the offset: the painter is moved so the 1x paint
        // works in content coordinates, then moved back.
        painter.translate(-v.offset());
        paint(painter, picture, area.translated(v.offset()), background);
        painter.translate(v.offset());
        return;
    }
    paintZoomed(painter, picture, area, v, background);
}

void PictureRenderer::paint(QPainter& painter, const QImage& picture, const QRegion& region,
                            const ViewTransform& view, const QColor& background) const {
    // The split order below exists only to run the underlay once; with no underlay, a single
    // rectangle, or a painter opacity that needs each rectangle composed whole before drawing,
    // each rectangle is painted on its own.
    if (!underlay_ || region.rectCount() < 2 || painter.opacity() != 1.0) {
        for (const QRect& r : region)
            paint(painter, picture, r, view, background);
        return;
    }
    ViewTransform v = view;
    v.setPictureSize(QSize(layer_.width(), layer_.height()));
    // shown is in widget coordinates; the clip is set in them before the translate, and the
    // underlay gets the region moved into content coordinates.
    const QRegion shown = region & QRect(-v.offset(), v.contentSize());
    if (shown.isEmpty())
        return;
    // The rectangles do not overlap, so each pixel is drawn in the same order as by a paint
    // of its own rectangle: the picture, the underlay, the layer's pixels.
    for (const QRect& r : shown)
        paintParts(painter, picture, r, v, background, PicturePart);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRegion(shown, Qt::IntersectClip);
    painter.translate(-v.offset());
    underlay_(painter, shown.translated(v.offset()));
    painter.restore();
    for (const QRect& r : shown)
        paintParts(painter, picture, r, v, background, InvertedPart);
}

// Paints only the parts named in parts for one widget rectangle; the view must already carry the
// layer's size as its picture size, as the region paint gives it.
void PictureRenderer::paintParts(QPainter& painter, const QImage& picture, const QRect& rect,
                                 const ViewTransform& view, const QColor& background,
                                 int parts) const {
    const QRect area = rect & QRect(-view.offset(), view.contentSize());
    if (area.isEmpty())
        return;
    if (!view.isActualSize()) {
        paintZoomed(painter, picture, area, view, background, parts);
        return;
    }
    // At 1x the content rectangle is also cut to the layer, as paint's 1x path does.
    const QRect content =
        area.translated(view.offset()) & QRect(0, 0, layer_.width(), layer_.height());
    if (content.isEmpty())
        return;
    painter.translate(-view.offset());
    paintActualSize(painter, picture, content, background, parts);
    painter.translate(view.offset());
}

// Below 1x the whole zoomed picture is built once and kept, rebuilt only when the picture (by
// cache key), the zoom, the layer's size or the opaque background changes; the view must carry the
// layer's size, since contentSize gives the copy's size.
const QImage& PictureRenderer::scaledPicture(const QImage& picture, const ViewTransform& view,
                                             const QColor& background) const {
    const Zoom z = view.zoom();
    const QSize size = view.contentSize();
    const QRgb fill = background.rgb() | 0xff000000;
    const QSize area(layer_.width(), layer_.height());
    if (!scaled_.isNull() && scaledFrom_ == picture.cacheKey() && scaledZoom_.num == z.num &&
        scaledZoom_.den == z.den && scaledSize_ == area && scaledBackground_ == fill)
        return scaled_;
    scaled_ = QImage();  // the old copy goes before the new one is made
    // Releasing the old copy first keeps the two from being held together; a failed allocation
    // leaves a null copy, which the next call builds again.
    scaled_ = QImage(size, QImage::Format_RGB32);
    if (!scaled_.isNull()) {
        ViewTransform whole = view;
        // The whole content is sampled from 0, so the offset is zeroed.
        whole.setOffset(QPoint(0, 0));
        // Sampled in strips, so a non-opaque picture's temporary samples image stays within
        // StripPixels.
        const int stripRows = std::clamp(StripPixels / size.width(), 1, size.height());
        for (int top = 0; top < size.height(); top += stripRows)
            sample(picture, whole,
                   QRect(0, top, size.width(), std::min(stripRows, size.height() - top)),
                   background, scaled_, QPoint(0, top));
    }
    scaledFrom_ = picture.cacheKey();
    scaledZoom_ = z;
    scaledSize_ = area;
    scaledBackground_ = fill;
    return scaled_;
}

// Fills content, a rectangle in content coordinates, of the zoomed picture into target at at:
// above 1x each screen pixel takes the one picture pixel under it, below 1x it averages k by k
// samples over its footprint. Coordinates beyond the layer take its edge, and those inside the
// layer but outside the picture take the background.
void PictureRenderer::sample(const QImage& picture, const ViewTransform& view, const QRect& content,
                             const QColor& background, QImage& target, QPoint at) const {
    const Zoom z = view.zoom();
    const int width = layer_.width(), height = layer_.height();
    const std::uint32_t fill = 0xff000000 | (background.rgb() & 0x00ffffff);
    const bool up = z.num > z.den;

    // The source pixels: the picture itself in the two formats the picture box keeps, else the
    // part needed converted.
    QImage converted;
    const QImage* src = &picture;
    QPoint origin(0, 0);
    // Other formats are converted, but only the picture pixels this content needs, with origin
    // recording where that piece sits in the picture.
    if (!picture.isNull() && picture.format() != QImage::Format_RGB32 &&
        picture.format() != QImage::Format_ARGB32_Premultiplied) {
        const QRect needed =
            view.widgetRectToPicture(content.translated(-view.offset())) & picture.rect();
        converted = picture.copy(needed).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        src = &converted;
        origin = needed.topLeft();
    }
    // With no picture every sample is the background, which is opaque.
    const bool opaque = src->isNull() || src->format() == QImage::Format_RGB32;
    const int srcWidth = src->isNull() ? 0 : src->width();
    const int srcHeight = src->isNull() ? 0 : src->height();

    // Translucent samples go to an image of their own, drawn over the background by Qt.
    QImage* out = &target;
    QPoint outAt = at;
    // Premultiplied samples are collected apart and composited over the background at the end,
    // instead of being stored into the target as they are.
    if (!opaque) {
        out = &scratch(samples_, content.size(), QImage::Format_ARGB32_Premultiplied);
        if (out->isNull())
            return;
        outAt = QPoint(0, 0);
    }
    const std::size_t stride = std::size_t(out->bytesPerLine()) / 4;
    auto* bits = reinterpret_cast<std::uint32_t*>(out->scanLine(outAt.y())) + outAt.x();

    // Samples per axis: one above 1x; below it k rows of k samples over the footprint. Sample
    // (r, t) sits at ((t + (r + 0.5) / k) / k, (r + 0.5) / k) of it, so no two samples share a
    // column: fine patterns (dither, one-pixel lines) average out instead of aliasing. From
    // 1/2 to 1/4 every pixel of the footprint is sampled once, an exact box filter.
    const int k = up ? 1 : std::min(4, (z.den + z.num - 1) / z.num);
    // k is ceil(den / num) capped at 4, so 2/3 gives 2, 1/3 gives 3 and 1/8 gives 4; kk samples
    // are averaged per screen pixel.
    const int kk = k * k;
    // The fixed-point reciprocal Average uses, 2^20 / kk rounded up: 262144 for kk = 4.
    const std::uint32_t mul = ((1u << 20) + std::uint32_t(kk) - 1) / std::uint32_t(kk);
    // The source index of a picture coordinate p, or -1 outside the source.
    const auto local = [](std::int64_t p, int extent, int originAt, int srcExtent) {
        // Clamping to the layer repeats its edge pixel beyond it; subtracting origin indexes the
        // converted piece, and anything outside the source gives -1 for the background.
        const std::int64_t l = std::clamp<std::int64_t>(p, 0, extent - 1) - originAt;
        return l >= 0 && l < srcExtent ? int(l) : -1;
    };
    // Picture coordinate of content coordinate c plus frac / den2 of a screen pixel.
    const auto pictureAt = [&](std::int64_t c, std::int64_t frac, std::int64_t den2) {
        // Computes floor((c + frac / den2) * den / num) in integers, so negative coordinates round
        // down too.
        return FloorDiv((c * den2 + frac) * z.den, den2 * z.num);
    };
    // At zoom 1/2 with k = 2, screen column 5 samples 1/8, 3/8, 5/8 and 7/8 past 5, giving picture
    // columns 10, 10, 11 and 11, and its rows at 5.25 and 5.75 give picture rows 10 and 11: every
    // pixel of the 2 by 2 footprint once.
    std::vector<int> columns(std::size_t(content.width()) * kk);
    for (int i = 0; i < content.width(); ++i) {
        const std::int64_t c = std::int64_t(content.left()) + i;
        for (int r = 0; r < k; ++r)
            for (int t = 0; t < k; ++t)
                columns[std::size_t(i) * kk + r * k + t] =
                    local(up ? pictureAt(c, 0, 1) : pictureAt(c, 2 * t * k + 2 * r + 1, 2 * kk),
                          width, origin.x(), srcWidth);
    }
    // When every column and, per row, every sampled row lies in the source, the unrolled
    // DownscaleRow runs without per-sample checks.
    const bool allColumns =
        std::all_of(columns.begin(), columns.end(), [](int c) { return c >= 0; });
    const auto sourceRow = [&](int row) {
        return row < 0 ? nullptr : reinterpret_cast<const std::uint32_t*>(src->constScanLine(row));
    };

    // -2 can never equal a row index or the -1 of an outside row; the y > 0 guard also keeps the
    // first line from copying above itself.
    int previousRow = -2;
    for (int y = 0; y < content.height(); ++y) {
        std::uint32_t* line = bits + std::size_t(y) * stride;
        const std::int64_t cy = std::int64_t(content.top()) + y;
        if (up) {
            const int row = local(pictureAt(cy, 0, 1), height, origin.y(), srcHeight);
            // Above 1x neighbouring screen rows often map to one picture row (four at a time at
            // 4x), so the line above is copied instead of sampled again.
            if (row == previousRow && y > 0) {
                std::memcpy(line, line - stride, std::size_t(content.width()) * 4);
                continue;
            }
            previousRow = row;
            const std::uint32_t* srcLine = sourceRow(row);
            for (int i = 0; i < content.width(); ++i) {
                const int c = columns[std::size_t(i)];
                line[i] = srcLine && c >= 0 ? srcLine[c] : fill;
            }
            continue;
        }
        // Four slots suffice as k never exceeds 4; a null entry means that sample row is outside
        // the source.
        const std::uint32_t* rows[4] = {};
        bool allRows = true;
        for (int r = 0; r < k; ++r) {
            rows[r] =
                sourceRow(local(pictureAt(cy, 2 * r + 1, 2 * k), height, origin.y(), srcHeight));
            allRows = allRows && rows[r] != nullptr;
        }
        if (allColumns && allRows) {
            switch (k) {
                case 2:
                    DownscaleRow<2>(line, rows, columns.data(), content.width(), mul, opaque);
                    continue;
                case 3:
                    DownscaleRow<3>(line, rows, columns.data(), content.width(), mul, opaque);
                    continue;
                case 4:
                    DownscaleRow<4>(line, rows, columns.data(), content.width(), mul, opaque);
                    continue;
                // k = 1 below the up case (zoom exactly 1), and rows or columns leaving the
                // source, take the general loop, which uses the background per sample.
                default:
                    break;
            }
        }
        const int* col = columns.data();
        for (int i = 0; i < content.width(); ++i, col += kk) {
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
            line[i] = opaque ? (p | 0xff000000) : p;
        }
    }

    // The target rectangle is set to the opaque background with Source, so nothing left from
    // before shows, and the premultiplied samples are blended over it.
    if (!opaque) {
        QPainter onTarget(&target);
        const QRect to(at, content.size());
        onTarget.setCompositionMode(QPainter::CompositionMode_Source);
        onTarget.fillRect(to, QColor(fill));
        onTarget.setCompositionMode(QPainter::CompositionMode_SourceOver);
        onTarget.drawImage(to.topLeft(), *out, QRect(QPoint(0, 0), content.size()));
    }
}

// Paints a zoomed widget area strip by strip in strip_: each strip gets the picture's pixels
// through fill, then the screen pixels of each segment between its mapped endpoints inverted, and
// is drawn. With an underlay the work goes to paintZoomedUnder, which reuses strip_ and fill, so
// strip_ is sized here first.
void PictureRenderer::paintZoomed(QPainter& painter, const QImage& picture, const QRect& area,
                                  const ViewTransform& view, const QColor& background,
                                  int parts) const {
    const Zoom z = view.zoom();
    const QPoint off = view.offset();
    // Below 1x a paint copies from the zoomed picture, pixel for pixel.
    const QImage* copy = nullptr;
    // Below 1x the cached zoomed picture replaces sampling; a null cache falls back to sampling
    // each strip.
    if (z.num < z.den) {
        copy = &scaledPicture(picture, view, background);
        if (copy->isNull())
            copy = nullptr;
    }

    // The segments that can show, mapped to content coordinates once for every strip. Every
    // segment recorded, repeats not yet cancelled included: a segment recorded twice inverts
    // the same screen pixels twice below, which leaves them as they were.
    const QRect pictureArea = view.widgetRectToPicture(area).adjusted(-1, -1, 1, 1);
    // The repainted area, in picture coordinates, is widened by a pixel each side before segments
    // are culled against it.
    std::vector<InvertLayer::Segment> shown;
    // The table is built only when segments will be mapped, over the layer's larger side, which
    // covers every in-layer coordinate on both axes.
    const OverlayMapper mapper(view, (parts & InvertedPart) && !layer_.isEmpty()
                                         ? std::max(layer_.width(), layer_.height())
                                         : 0);
    for (const InvertLayer::Segment& seg :
         (parts & InvertedPart) ? layer_.recordedSegments() : NoSegments()) {
        // A segment whose bounding box misses the widened area cannot touch it.
        if (std::max(seg.a.X, seg.b.X) < pictureArea.left() ||
            std::min(seg.a.X, seg.b.X) > pictureArea.right() ||
            std::max(seg.a.Y, seg.b.Y) < pictureArea.top() ||
            std::min(seg.a.Y, seg.b.Y) > pictureArea.bottom())
            continue;
        // Endpoints are mapped, not pixels: zoomed, a segment is drawn one screen pixel wide
        // between the mapped points rather than as enlarged layer pixels.
        shown.push_back({mapper(seg.a), mapper(seg.b)});
    }

    const int stripRows = std::clamp(StripPixels / area.width(), 1, area.height());
    QImage& strip = scratch(strip_, QSize(area.width(), stripRows), QImage::Format_RGB32);
    if (strip.isNull())
        return;
    const std::size_t stride = std::size_t(strip.bytesPerLine()) / 4;
    auto* stripBits = reinterpret_cast<std::uint32_t*>(strip.bits());
    // The picture's pixels of a strip, copied from the zoomed picture or sampled.
    const auto fill = [&](const QRect& stripContent) {
        // The cached copy holds the whole content from 0, so content coordinates index it
        // directly.
        if (copy) {
            for (int y = 0; y < stripContent.height(); ++y)
                std::memcpy(stripBits + std::size_t(y) * stride,
                            reinterpret_cast<const std::uint32_t*>(
                                copy->constScanLine(stripContent.top() + y)) +
                                stripContent.left(),
                            std::size_t(stripContent.width()) * 4);
        } else {
            // Sampling writes at the strip's origin and itself blends a non-opaque picture over
            // the background.
            sample(picture, view, stripContent, background, strip, QPoint(0, 0));
        }
    };
    // With an underlay between the picture and the inverted pixels, a strip cannot be composed
    // whole.
    if (underlay_) {
        paintZoomedUnder(painter, area, view, shown, fill, copy, parts);
        return;
    }
    for (int top = area.top(); top <= area.bottom(); top += stripRows) {
        const QRect stripRect(area.left(), top, area.width(),
                              std::min(stripRows, area.bottom() + 1 - top));
        const QRect stripContent = stripRect.translated(off);
        fill(stripContent);
        for (const InvertLayer::Segment& seg : shown) {
            if (std::max(seg.a.Y, seg.b.Y) < stripContent.top() ||
                std::min(seg.a.Y, seg.b.Y) > stripContent.bottom() ||
                std::max(seg.a.X, seg.b.X) < stripContent.left() ||
                std::min(seg.a.X, seg.b.X) > stripContent.right())
                continue;
            // Pixels are limited to the strip; a pixel two segments reach is flipped twice and
            // left as it was.
            ForEachSegmentPixelIn(seg.a, seg.b, stripContent, [&](int x, int y) {
                stripBits[std::size_t(y - stripContent.top()) * stride +
                          std::size_t(x - stripContent.left())] ^= InvertMask;
            });
        }
        painter.drawImage(stripRect.topLeft(), strip,
                          QRect(0, 0, stripRect.width(), stripRect.height()));
    }
}

}  // namespace hse

namespace hse {

// Draws a zoomed area's parts in layers: the picture, the underlay once over the whole area, then
// per strip an image holding only inverted pixels, transparent elsewhere. strip_ must already be
// sized by paintZoomed, whose fill writes into it, and its stride and bits are taken before any
// fill.
void PictureRenderer::paintZoomedUnder(QPainter& painter, const QRect& area,
                                       const ViewTransform& view,
                                       const std::vector<InvertLayer::Segment>& shown,
                                       const std::function<void(const QRect&)>& fill,
                                       const QImage* copy, int parts) const {
    const QPoint off = view.offset();
    const int stripRows = std::clamp(StripPixels / area.width(), 1, area.height());
    QImage& strip = strip_;
    const std::size_t stride = std::size_t(strip.bytesPerLine()) / 4;
    const auto* stripBits = reinterpret_cast<const std::uint32_t*>(strip.constBits());
    // The picture first, strip by strip.
    if ((parts & PicturePart) && copy) {
        // Below 1x the zoomed picture is drawn from where it is kept.
        painter.drawImage(area.topLeft(), *copy, area.translated(off));
    } else if (parts & PicturePart) {
        // Each strip is filled by sampling and drawn before the next reuses strip_.
        for (int top = area.top(); top <= area.bottom(); top += stripRows) {
            const QRect stripRect(area.left(), top, area.width(),
                                  std::min(stripRows, area.bottom() + 1 - top));
            fill(stripRect.translated(off));
            painter.drawImage(stripRect.topLeft(), strip,
                              QRect(0, 0, stripRect.width(), stripRect.height()));
        }
    }
    // The underlay over all of it at once.
    if (parts & UnderlayPart) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
        painter.translate(-off);
        // The underlay gets the area in content coordinates with the painter moved to match,
        // clipped in widget coordinates.
        underlay_(painter, QRegion(area.translated(off)));
        painter.restore();
    }
    if (shown.empty() || !(parts & InvertedPart))
        return;
    // Then the inverted pixels alone, over the strips the segments cross: the picture's
    // pixels there are taken again and inverted.
    QRect reach;
    // The union of the segments' bounding boxes in content coordinates, then moved to widget
    // coordinates and cut to area, so strips no segment crosses are not recomputed.
    for (const InvertLayer::Segment& seg : shown)
        reach |= QRect(QPoint(std::min(seg.a.X, seg.b.X), std::min(seg.a.Y, seg.b.Y)),
                       QPoint(std::max(seg.a.X, seg.b.X), std::max(seg.a.Y, seg.b.Y)));
    reach = reach.translated(-off) & area;
    if (reach.isEmpty())
        return;
    // Sparse strips are as tall as the picture strips, so rows of strip_ and sparse_ line up.
    QImage& sparse =
        scratch(sparse_, QSize(area.width(), stripRows), QImage::Format_ARGB32_Premultiplied);
    if (sparse.isNull())
        return;
    const std::size_t sparseStride = std::size_t(sparse.bytesPerLine()) / 4;
    auto* sparseBits = reinterpret_cast<std::uint32_t*>(sparse.bits());
    for (int top = reach.top(); top <= reach.bottom(); top += stripRows) {
        // These strips start at reach's top rather than the area's, and the last is cut at reach's
        // bottom.
        const QRect stripRect(area.left(), top, area.width(),
                              std::min(stripRows, reach.bottom() + 1 - top));
        const QRect stripContent = stripRect.translated(off);
        // The picture's pixels are taken again into strip_, since the inverted colours are
        // computed from them.
        fill(stripContent);
        for (int y = 0; y < stripRect.height(); ++y)
            std::memset(sparseBits + std::size_t(y) * sparseStride, 0,
                        std::size_t(stripRect.width()) * 4);
        for (const InvertLayer::Segment& seg : shown) {
            if (std::max(seg.a.Y, seg.b.Y) < stripContent.top() ||
                std::min(seg.a.Y, seg.b.Y) > stripContent.bottom() ||
                std::max(seg.a.X, seg.b.X) < stripContent.left() ||
                std::min(seg.a.X, seg.b.X) > stripContent.right())
                continue;
            ForEachSegmentPixelIn(seg.a, seg.b, stripContent, [&](int x, int y) {
                const std::size_t row = std::size_t(y - stripContent.top());
                const std::size_t col = std::size_t(x - stripContent.left());
                // An inverted pixel always has alpha 255, so a nonzero value tells an already
                // inverted pixel from an untouched transparent one.
                std::uint32_t& p = sparseBits[row * sparseStride + col];
                // A pixel inverted twice is the picture's again: nothing covers it.
                p = p ? 0u : ((stripBits[row * stride + col] ^ InvertMask) | 0xff000000u);
            });
        }
        // Only the strip's rows are drawn; transparent pixels leave the picture and underlay
        // beneath visible.
        painter.drawImage(stripRect.topLeft(), sparse,
                          QRect(0, 0, stripRect.width(), stripRect.height()));
    }
}

}  // namespace hse
