#include <algorithm>
#include <utility>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QTest>

#include "core/Polygon.h"
#include "editing/InvertLayer.h"
#include "editing/ViewTransform.h"
#include "shell/PictureRenderer.h"

using namespace hse;

Q_DECLARE_METATYPE(hse::HSPoint)
Q_DECLARE_METATYPE(std::vector<hse::HSPoint>)
Q_DECLARE_METATYPE(hse::Zoom)

namespace {

// A picture whose every pixel differs from its neighbours, so a shifted copy shows.
QImage Pattern(int width, int height, QImage::Format format) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int alpha = format == QImage::Format_RGB32 ? 255 : (x * 37 + y * 11) % 256;
            image.setPixel(x, y, qRgba((x * 7) & 255, (y * 5) & 255, (x + 3 * y) & 255, alpha));
        }
    return image.convertToFormat(format);
}

QImage IndexedPattern(int width, int height) {
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours << qRgba(i, 255 - i, (i * 3) & 255, i % 5 == 0 ? 128 : 255);
    image.setColorTable(colours);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x * 13 + y * 7) % 256));
    return image;
}

// The picture painted through a view, with the layer over it, on a canvas of `size` filled
// with `sentinel`, so what lies outside the picture's screen area shows.
QImage PaintView(const InvertLayer& layer, const QImage& picture, const ViewTransform& view,
                 const QRect& rect, QSize size, QRgb sentinel) {
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(sentinel);
    QPainter p(&canvas);
    PictureRenderer(layer).paint(p, picture, rect, view, QColor(0xd4, 0xd0, 0xc8));
    return canvas;
}

QString FirstDifference(const QImage& got, const QImage& expected) {
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel %1,%2 is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
    return QString();
}

}  // namespace

// The picture box's renderer: the picture composed with an invert layer's drawing, at 1x and
// through zoomed views.
class TestPictureRenderer : public QObject {
    Q_OBJECT

private slots:
    void paint_data();
    void paint();
    void zoomedPaint_data();
    void zoomedPaint();
    void downscaleAveragesFinePatterns_data();
    void downscaleAveragesFinePatterns();
    void keptDownscaleFollowsPictureAndView();
    void segmentsDrawnAgainCancel_data();
    void segmentsDrawnAgainCancel();
    void translucentPainterDrawsTheFinishedPicture_data();
    void translucentPainterDrawsTheFinishedPicture();
};

// A 300x200 layer: tiles end at x = 63, 127, 191, 255 and y = 63, 127, 191.
void TestPictureRenderer::paint_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QColor>("background");
    const QColor grey(0xd4, 0xd0, 0xc8);
    QTest::newRow("RGB32") << Pattern(720, 480, QImage::Format_RGB32) << QRect(50, 40, 150, 120)
                           << grey;
    QTest::newRow("ARGB32, translucent, whole layer in strips")
        << Pattern(720, 480, QImage::Format_ARGB32) << QRect(0, 0, 720, 480) << grey;
    QTest::newRow("ARGB32 premultiplied, translucent")
        << Pattern(720, 480, QImage::Format_ARGB32_Premultiplied) << QRect(10, 100, 300, 90)
        << QColor(Qt::white);
    QTest::newRow("Indexed8") << IndexedPattern(720, 480) << QRect(60, 60, 200, 200) << grey;
    QTest::newRow("RGB888") << Pattern(720, 480, QImage::Format_RGB888) << QRect(0, 0, 130, 70)
                            << grey;
    QTest::newRow("null picture") << QImage() << QRect(20, 20, 300, 200) << QColor(Qt::black);
    QTest::newRow("picture smaller than the layer")
        << Pattern(120, 90, QImage::Format_RGB32) << QRect(0, 0, 720, 480) << grey;
    QTest::newRow("rect partly outside the layer")
        << Pattern(720, 480, QImage::Format_RGB32) << QRect(600, 400, 300, 300) << grey;
    QTest::newRow("picture larger than the layer")
        << Pattern(900, 600, QImage::Format_ARGB32_Premultiplied) << QRect(-50, -50, 900, 600)
        << grey;
    QTest::newRow("one pixel") << Pattern(720, 480, QImage::Format_RGB32) << QRect(199, 150, 1, 1)
                               << grey;
    QTest::newRow("empty rect") << Pattern(720, 480, QImage::Format_RGB32) << QRect(10, 10, 0, 5)
                                << grey;
}

void TestPictureRenderer::paint() {
    QFETCH(QImage, picture);
    QFETCH(QRect, rect);
    QFETCH(QColor, background);
    InvertLayer layer;
    layer.resize(720, 480);
    layer.invertSegment({0, 0}, {719, 479});
    layer.invertSegment({719, 0}, {0, 479});  // crosses the first: a shared pixel cancels
    layer.invertSegment({199, 0}, {199, 479});
    layer.invertSegment({0, 150}, {719, 152});
    layer.invertSegment({10, 250}, {11, 250});

    // What the picture looks like over the background, composed by Qt itself.
    QImage under(720, 480, QImage::Format_RGB32);
    under.fill(background);
    {
        QPainter p(&under);
        p.drawImage(0, 0, picture);
    }

    const QRgb sentinel = qRgb(1, 2, 3);
    QImage canvas(800, 560, QImage::Format_RGB32);
    canvas.fill(sentinel);
    {
        QPainter p(&canvas);
        PictureRenderer(layer).paint(p, picture, rect, background);
    }

    const QRect painted = rect & QRect(0, 0, 720, 480);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            QRgb expected = sentinel;
            if (painted.contains(x, y)) {
                expected = under.pixel(x, y);
                if (layer.isSet(x, y))
                    expected ^= 0x00FFFFFF;
            }
            if (canvas.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(canvas.pixel(x, y), 8, 16)
                                     .arg(expected, 8, 16)));
        }
}

void TestPictureRenderer::zoomedPaint_data() {
    QTest::addColumn<Zoom>("zoom");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("format");
    for (const Zoom& z : ViewTransform::levels()) {
        const QString name =
            z.den == 1 ? QString::number(z.num) : QStringLiteral("%1/%2").arg(z.num).arg(z.den);
        QTest::newRow(qPrintable(name)) << z << QPoint() << int(QImage::Format_RGB32);
        QTest::newRow(qPrintable(name + " scrolled, translucent"))
            << z << (z.num < z.den ? QPoint(1, 1) : QPoint(7, 5))
            << int(QImage::Format_ARGB32_Premultiplied);
    }
    QTest::newRow("8 scrolled, converted format")
        << Zoom{8, 1} << QPoint(100, 30) << int(QImage::Format_RGB888);
}

// At every zoom: the picture shows the pixel under each screen pixel (above 1x), segments
// invert exactly the screen pixels of their overlay segments, crossings cancel as in the
// mask, drawing everything again restores the picture, and the dirty rectangles reported for
// the view hold every screen pixel that changed.
void TestPictureRenderer::zoomedPaint() {
    QFETCH(Zoom, zoom);
    QFETCH(QPoint, offset);
    QFETCH(int, format);
    const QImage picture = Pattern(40, 30, QImage::Format(format));
    const std::vector<std::pair<HSPoint, HSPoint>> segments{
        {{0, 0}, {39, 29}},    {{39, 0}, {0, 29}},    // crossing diagonals
        {{5, 3}, {30, 3}},     {{30, 3}, {30, 20}},   // a corner: the vertex is drawn once
        {{30, 20}, {5, 3}},    {{12, 25}, {13, 25}},  // one pixel
        {{-10, 12}, {60, 14}},                        // partly outside the layer
        {{20, 10}, {25, 18}},  {{25, 18}, {20, 10}},  // a segment and its reverse
        {{3, 28}, {3, 28}},                           // zero length: nothing
    };
    ViewTransform view;
    view.setPictureSize(QSize(40, 30));
    view.setZoom(zoom);
    view.setOffset(offset);
    const QSize canvasSize(200, 150);
    const QRect rect(QPoint(0, 0), canvasSize);
    const QRgb sentinel = qRgb(1, 2, 3);

    InvertLayer layer;
    layer.resize(40, 30);
    const QImage base = PaintView(layer, picture, view, rect, canvasSize, sentinel);
    const QRect content = QRect(-offset, view.contentSize()) & rect;
    if (zoom.num >= zoom.den) {
        // Each screen pixel shows the pixel under it, composed as at 1x.
        ViewTransform actual;
        actual.setPictureSize(QSize(40, 30));
        const QImage one =
            PaintView(layer, picture, actual, QRect(0, 0, 40, 30), QSize(40, 30), sentinel);
        for (int y = content.top(); y <= content.bottom(); ++y)
            for (int x = content.left(); x <= content.right(); ++x) {
                const QPoint p = view.widgetToPixel(QPointF(x, y));
                QCOMPARE(base.pixel(x, y), one.pixel(p));
            }
    }
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x)
            QCOMPARE(base.pixel(x, y) == sentinel, !content.contains(x, y));

    QRegion dirty;
    for (const auto& [a, b] : segments)
        layer.invertSegment(a, b, view, rect, &dirty);
    QImage expected = base;
    for (const auto& [a, b] : segments) {
        if (a == b)
            continue;
        ForEachSegmentPixel(view.overlayPoint(a), view.overlayPoint(b), [&](int x, int y) {
            const QPoint w = QPoint(x, y) - offset;
            if (content.contains(w))
                expected.setPixel(w, expected.pixel(w) ^ 0x00FFFFFF);
        });
    }
    const QImage drawn = PaintView(layer, picture, view, rect, canvasSize, sentinel);
    QVERIFY2(drawn == expected, qPrintable(FirstDifference(drawn, expected)));
    if (content.width() > 4)
        QVERIFY(drawn != base);
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x)
            if (drawn.pixel(x, y) != base.pixel(x, y))
                QVERIFY2(dirty.contains(QPoint(x, y)),
                         qPrintable(QStringLiteral("%1,%2 changed outside dirty").arg(x).arg(y)));
    if (zoom.num == zoom.den && offset.isNull()) {
        // At 1x the segments cover exactly the mask's pixels.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(drawn.pixel(x, y) != base.pixel(x, y), layer.isSet(x, y));
    }

    // A painted sub-rectangle is the same as that part of the whole.
    const QRect part(13, 9, 61, 37);
    const QImage partial = PaintView(layer, picture, view, part, canvasSize, sentinel);
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x)
            QCOMPARE(partial.pixel(x, y),
                     (part & content).contains(x, y) ? drawn.pixel(x, y) : sentinel);

    for (const auto& [a, b] : segments)
        layer.invertSegment(a, b, view, rect, &dirty);
    QCOMPARE(layer.segmentCount(), 0);
    const QImage restored = PaintView(layer, picture, view, rect, canvasSize, sentinel);
    QVERIFY2(restored == base, qPrintable(FirstDifference(restored, base)));

    // Clearing reports what it removes from the screen.
    layer.invertSegment({0, 0}, {39, 29}, view, rect, nullptr);
    QRegion cleared;
    layer.clear(view, rect, &cleared);
    QCOMPARE(layer.segmentCount(), 0);
    const QImage afterClear = PaintView(layer, picture, view, rect, canvasSize, sentinel);
    QCOMPARE(afterClear, base);
    const HSPoint o = view.overlayPoint({0, 0});
    if (content.contains(QPoint(o.X, o.Y) - offset))
        QVERIFY(cleared.contains(QPoint(o.X, o.Y) - offset));
}

void TestPictureRenderer::downscaleAveragesFinePatterns_data() {
    QTest::addColumn<Zoom>("zoom");
    for (const Zoom& z : ViewTransform::levels())
        if (z.num < z.den)
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(z.num).arg(z.den))) << z;
}

// Below 1x a one-pixel checkerboard and one-pixel stripes come out as even grey, not as
// whichever pixels a sparse sample happens to hit; a plain picture keeps its exact colour.
void TestPictureRenderer::downscaleAveragesFinePatterns() {
    QFETCH(Zoom, zoom);
    QImage board(96, 96, QImage::Format_RGB32);
    QImage stripes(96, 96, QImage::Format_RGB32);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    QImage plain(96, 96, QImage::Format_RGB32);
    plain.fill(qRgb(10, 200, 77));
    InvertLayer layer;
    layer.resize(96, 96);
    ViewTransform view;
    view.setPictureSize(QSize(96, 96));
    view.setZoom(zoom);
    const QRect shown(QPoint(0, 0), view.contentSize());
    // The last column and row may show a part of a footprint only; look inside them.
    const QRect inner = shown.adjusted(0, 0, -1, -1);
    for (const QImage* picture : {&board, &stripes}) {
        const QImage got = PaintView(layer, *picture, view, shown, shown.size(), 0);
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x) {
                // An even footprint holds as many white pixels as black; an odd one (1/3) or
                // a fractional one (2/3) one more of either.
                const int grey = qGreen(got.pixel(x, y));
                QVERIFY2(std::abs(grey - 128) <= (zoom.den % 2 == 0 && zoom.num == 1 ? 16 : 64),
                         qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(grey)));
            }
    }
    const QImage got = PaintView(layer, plain, view, shown, shown.size(), 0);
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            QCOMPARE(got.pixel(x, y), qRgb(10, 200, 77));
}

// Below 1x the zoomed picture is kept between paints: a layer that has painted before paints
// what a new one paints, after the picture changes in place, the view scrolls or zooms, or
// the background changes.
void TestPictureRenderer::keptDownscaleFollowsPictureAndView() {
    QImage picture = Pattern(120, 90, QImage::Format_ARGB32_Premultiplied);
    InvertLayer kept;
    const PictureRenderer keptRenderer(kept);
    kept.resize(120, 90);
    kept.invertSegment({3, 4}, {100, 70});
    ViewTransform view;
    view.setPictureSize(QSize(120, 90));
    view.setZoom(Zoom{1, 3});
    const QRect rect(0, 0, 30, 20);
    const auto fresh = [&](const QColor& background) {
        InvertLayer layer;
        layer.resize(120, 90);
        layer.invertSegment({3, 4}, {100, 70});
        QImage canvas(rect.size(), QImage::Format_RGB32);
        canvas.fill(0);
        QPainter p(&canvas);
        PictureRenderer(layer).paint(p, picture, rect, view, background);
        return canvas;
    };
    const auto again = [&](const QColor& background) {
        QImage canvas(rect.size(), QImage::Format_RGB32);
        canvas.fill(0);
        QPainter p(&canvas);
        keptRenderer.paint(p, picture, rect, view, background);
        return canvas;
    };
    const QColor grey(0xd4, 0xd0, 0xc8);
    QCOMPARE(again(grey), fresh(grey));
    view.setOffset(QPoint(7, 5));
    QCOMPARE(again(grey), fresh(grey));
    picture.fill(qRgba(0, 60, 0, 128));
    QCOMPARE(again(grey), fresh(grey));
    QCOMPARE(again(Qt::blue), fresh(Qt::blue));
    view.setZoom(Zoom{1, 2});
    QCOMPARE(again(Qt::blue), fresh(Qt::blue));
}

void TestPictureRenderer::segmentsDrawnAgainCancel_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<int>("kept");
    // Enough segments for the layer to settle what it records while they are drawn again.
    QTest::newRow("a few, again in the same order") << 12 << false << 0;
    QTest::newRow("a few, again backwards") << 12 << true << 0;
    QTest::newRow("many, again in the same order") << 6000 << false << 0;
    QTest::newRow("many, again backwards") << 6000 << true << 0;
    QTest::newRow("many, again but the last 100") << 6000 << false << 100;
}

// Segments drawn a second time are no longer drawn, whatever came between: a zoomed view
// shows only those drawn once, as a layer that never held the others does.
void TestPictureRenderer::segmentsDrawnAgainCancel() {
    QFETCH(int, count);
    QFETCH(bool, reversed);
    QFETCH(int, kept);
    std::vector<std::pair<HSPoint, HSPoint>> segments;
    for (int i = 0; i < count; ++i)
        segments.push_back({{i % 300, (i / 300) % 200}, {(i * 53 + 7) % 300, (i * 29 + 3) % 200}});
    InvertLayer layer, expected;
    layer.resize(300, 200);
    expected.resize(300, 200);
    for (const auto& [a, b] : segments)
        layer.invertSegment(a, b);
    std::vector<std::pair<HSPoint, HSPoint>> again(segments.begin(), segments.end() - kept);
    if (reversed)
        std::reverse(again.begin(), again.end());
    for (const auto& [a, b] : again)
        layer.invertSegment(a, b);
    int drawnOnce = 0;
    for (auto it = segments.end() - kept; it != segments.end(); ++it) {
        expected.invertSegment(it->first, it->second);
        drawnOnce += it->first == it->second ? 0 : 1;
    }
    QCOMPARE(layer.segmentCount(), drawnOnce);
    QCOMPARE(layer.isEmpty(), kept == 0);

    const QImage picture = Pattern(300, 200, QImage::Format_RGB32);
    ViewTransform view;
    view.setPictureSize(QSize(300, 200));
    view.setZoom(Zoom{3, 2});
    const QSize canvasSize(450, 300);
    const QRect rect(QPoint(0, 0), canvasSize);
    const QRgb sentinel = qRgb(1, 2, 3);
    const QImage got = PaintView(layer, picture, view, rect, canvasSize, sentinel);
    const QImage want = PaintView(expected, picture, view, rect, canvasSize, sentinel);
    QVERIFY2(got == want, qPrintable(FirstDifference(got, want)));
}

void TestPictureRenderer::translucentPainterDrawsTheFinishedPicture_data() {
    QTest::addColumn<QImage>("picture");
    QTest::newRow("opaque") << Pattern(300, 200, QImage::Format_RGB32);
    QTest::newRow("translucent") << Pattern(300, 200, QImage::Format_ARGB32_Premultiplied);
}

// A painter with an opacity of its own lays the finished picture, inverted pixels and all,
// once over what it paints on: the inverted pixels are not drawn over a half-drawn picture.
void TestPictureRenderer::translucentPainterDrawsTheFinishedPicture() {
    QFETCH(QImage, picture);
    InvertLayer layer;
    layer.resize(300, 200);
    layer.invertSegment({0, 0}, {299, 199});
    layer.invertSegment({0, 100}, {299, 100});
    const PictureRenderer renderer(layer);
    const QColor grey(0xd4, 0xd0, 0xc8);
    const QRect rect(20, 10, 250, 170);

    QImage finished(300, 200, QImage::Format_RGB32);
    finished.fill(qRgb(1, 2, 3));
    {
        QPainter p(&finished);
        renderer.paint(p, picture, rect, grey);
    }
    QImage expected(300, 200, QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter p(&expected);
        p.setOpacity(0.5);
        p.drawImage(rect.topLeft(), finished, rect);
    }
    QImage got(300, 200, QImage::Format_RGB32);
    got.fill(Qt::black);
    {
        QPainter p(&got);
        p.setOpacity(0.5);
        renderer.paint(p, picture, rect, grey);
    }
    QVERIFY2(got == expected, qPrintable(FirstDifference(got, expected)));
}

QTEST_MAIN(TestPictureRenderer)
#include "tst_picturerenderer.moc"
