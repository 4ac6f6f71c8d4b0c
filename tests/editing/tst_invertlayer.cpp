#include <algorithm>
#include <set>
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

using namespace hse;

Q_DECLARE_METATYPE(hse::HSPoint)
Q_DECLARE_METATYPE(std::vector<hse::HSPoint>)
Q_DECLARE_METATYPE(hse::Zoom)

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of a segment that lie in a width x height layer.
PixelSet SegmentPixels(HSPoint a, HSPoint b, int width, int height) {
    PixelSet out;
    ForEachSegmentPixel(a, b, [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            out.insert({x, y});
    });
    return out;
}

PixelSet SetPixels(const InvertLayer& layer) {
    PixelSet out;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (layer.isSet(x, y))
                out.insert({x, y});
    return out;
}

qint64 Area(const QRegion& region) {
    qint64 area = 0;
    for (const QRect& r : region)
        area += qint64(r.width()) * r.height();
    return area;
}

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
    layer.paint(p, picture, rect, view, QColor(0xd4, 0xd0, 0xc8));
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

// The invert layer: which pixels a segment toggles, what clearing reports, and the composed
// picture it paints.
class TestInvertLayer : public QObject {
    Q_OBJECT

private:
    void addSegmentRows();

private slots:
    void segmentTwiceRestores_data() { addSegmentRows(); }
    void segmentTwiceRestores();
    void reversedSegmentDiffersOnlyAtEnds_data() { addSegmentRows(); }
    void reversedSegmentDiffersOnlyAtEnds();
    void closedPolygonShowsVertices_data();
    void closedPolygonShowsVertices();
    void clearEmptiesAndReportsDirty();
    void gatheredDirtyCoversEverySegment();
    void paint_data();
    void paint();
    void untouchedLayerIsSmall();
    void resizeClampsAndClears();
    void zoomedPaint_data();
    void zoomedPaint();
    void segmentsDrawnAgainCancel_data();
    void segmentsDrawnAgainCancel();
    void downscaleAveragesFinePatterns_data();
    void downscaleAveragesFinePatterns();
    void keptDownscaleFollowsPictureAndView();
};

// A 300x200 layer: tiles end at x = 63, 127, 191, 255 and y = 63, 127, 191.
void TestInvertLayer::addSegmentRows() {
    QTest::addColumn<HSPoint>("a");
    QTest::addColumn<HSPoint>("b");
    QTest::newRow("horizontal") << HSPoint{10, 10} << HSPoint{250, 10};
    QTest::newRow("vertical") << HSPoint{20, 5} << HSPoint{20, 190};
    QTest::newRow("diagonal") << HSPoint{0, 0} << HSPoint{199, 199};
    QTest::newRow("anti-diagonal") << HSPoint{199, 0} << HSPoint{0, 199};
    QTest::newRow("steep") << HSPoint{30, 10} << HSPoint{45, 190};
    QTest::newRow("shallow") << HSPoint{5, 100} << HSPoint{290, 117};
    QTest::newRow("shallow reversed") << HSPoint{290, 117} << HSPoint{5, 100};
    QTest::newRow("steep reversed, going left") << HSPoint{140, 195} << HSPoint{100, 3};
    QTest::newRow("half-way minor steps") << HSPoint{10, 10} << HSPoint{14, 12};
    QTest::newRow("zero length") << HSPoint{50, 50} << HSPoint{50, 50};
    QTest::newRow("one pixel long") << HSPoint{50, 50} << HSPoint{51, 50};
    QTest::newRow("partly outside, top left") << HSPoint{-40, -30} << HSPoint{60, 70};
    QTest::newRow("partly outside, bottom right") << HSPoint{250, 150} << HSPoint{400, 260};
    QTest::newRow("through the layer") << HSPoint{-100, 190} << HSPoint{400, -10};
    QTest::newRow("wholly outside") << HSPoint{-10, -10} << HSPoint{-100, 50};
    QTest::newRow("along the edge outside") << HSPoint{0, 200} << HSPoint{299, 200};
    QTest::newRow("last column") << HSPoint{299, 0} << HSPoint{299, 199};
    QTest::newRow("on a tile edge") << HSPoint{63, 0} << HSPoint{63, 199};
    QTest::newRow("between tiles") << HSPoint{127, 0} << HSPoint{128, 199};
    QTest::newRow("across a tile corner") << HSPoint{60, 60} << HSPoint{70, 70};
    QTest::newRow("tile to tile corner") << HSPoint{64, 64} << HSPoint{128, 128};
    QTest::newRow("far ends") << HSPoint{-32768, 100} << HSPoint{32767, 120};
}

void TestInvertLayer::segmentTwiceRestores() {
    QFETCH(HSPoint, a);
    QFETCH(HSPoint, b);
    InvertLayer layer;
    layer.resize(300, 200);
    const PixelSet expected = SegmentPixels(a, b, 300, 200);

    QRegion dirty;
    layer.invertSegment(a, b, &dirty);
    QCOMPARE(SetPixels(layer), expected);
    QCOMPARE(layer.isEmpty(), expected.empty());
    for (const auto& [x, y] : expected)
        QVERIFY2(dirty.contains(QPoint(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    // A band along the segment, not the box around it.
    QVERIFY2(Area(dirty) <= 16 * qint64(expected.size()), qPrintable(QString::number(Area(dirty))));

    QRegion again;
    layer.invertSegment(a, b, &again);
    QVERIFY(layer.isEmpty());
    QVERIFY(SetPixels(layer).empty());
    for (const auto& [x, y] : expected)
        QVERIFY(again.contains(QPoint(x, y)));
}

void TestInvertLayer::reversedSegmentDiffersOnlyAtEnds() {
    QFETCH(HSPoint, a);
    QFETCH(HSPoint, b);
    InvertLayer forward, backward;
    forward.resize(300, 200);
    backward.resize(300, 200);
    forward.invertSegment(a, b);
    backward.invertSegment(b, a);

    PixelSet differing;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (forward.isSet(x, y) != backward.isSet(x, y))
                differing.insert({x, y});
    PixelSet ends;
    if (!(a == b)) {
        for (HSPoint p : {a, b})
            if (p.X >= 0 && p.Y >= 0 && p.X < 300 && p.Y < 200)
                ends.insert({p.X, p.Y});
    }
    QCOMPARE(differing, ends);
    if (!ends.empty() && a.X >= 0 && a.Y >= 0 && a.X < 300 && a.Y < 200) {
        QVERIFY(forward.isSet(a.X, a.Y));
        QVERIFY(!backward.isSet(a.X, a.Y));
    }
}

void TestInvertLayer::closedPolygonShowsVertices_data() {
    QTest::addColumn<std::vector<HSPoint>>("points");
    QTest::newRow("triangle") << std::vector<HSPoint>{{10, 10}, {200, 40}, {60, 180}};
    QTest::newRow("concave") << std::vector<HSPoint>{
        {10, 10}, {150, 10}, {150, 150}, {80, 60}, {10, 150}};
    // One stroke: every second tip of a regular five-pointed star.
    QTest::newRow("star in one stroke")
        << std::vector<HSPoint>{{150, 10}, {209, 191}, {55, 79}, {245, 79}, {91, 191}};
    QTest::newRow("tiny") << std::vector<HSPoint>{{100, 100}, {101, 100}, {100, 101}};
    QTest::newRow("vertices on tile edges")
        << std::vector<HSPoint>{{63, 63}, {64, 63}, {128, 127}, {127, 191}, {0, 64}};
    QTest::newRow("stored with a closing copy")
        << std::vector<HSPoint>{{20, 20}, {280, 30}, {250, 190}, {20, 20}};
    QTest::newRow("partly outside") << std::vector<HSPoint>{{250, 150}, {299, 199}, {350, 260}};
}

void TestInvertLayer::closedPolygonShowsVertices() {
    QFETCH(std::vector<HSPoint>, points);
    InvertLayer layer;
    layer.resize(300, 200);
    for (std::size_t i = 0; i < points.size(); ++i)
        layer.invertSegment(points[i], points[(i + 1) % points.size()]);
    for (HSPoint p : points) {
        const bool inside = p.X >= 0 && p.Y >= 0 && p.X < 300 && p.Y < 200;
        QVERIFY2(layer.isSet(p.X, p.Y) == inside,
                 qPrintable(QStringLiteral("%1,%2").arg(p.X).arg(p.Y)));
    }
}

void TestInvertLayer::clearEmptiesAndReportsDirty() {
    InvertLayer layer;
    layer.resize(1000, 700);
    const std::size_t fresh = layer.memoryBytes();

    QRegion nothing;
    layer.clear(&nothing);
    QVERIFY(nothing.isEmpty());

    layer.invertSegment({5, 5}, {990, 690});
    layer.invertSegment({999, 0}, {0, 699});
    layer.invertSegment({300, 10}, {310, 12});
    // Drawn and erased again: its tiles hold nothing, so clearing need not repaint them.
    layer.invertSegment({100, 600}, {300, 650});
    layer.invertSegment({100, 600}, {300, 650});
    const PixelSet before = SetPixels(layer);
    QVERIFY(!before.empty());
    QVERIFY(layer.memoryBytes() > fresh);

    QRegion dirty(QRect(0, 0, 2, 2));  // what was dirty already stays dirty
    layer.clear(&dirty);
    QVERIFY(layer.isEmpty());
    QVERIFY(SetPixels(layer).empty());
    QCOMPARE(layer.memoryBytes(), fresh);
    QVERIFY(dirty.contains(QPoint(1, 1)));
    for (const auto& [x, y] : before)
        QVERIFY2(dirty.contains(QPoint(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    QVERIFY(!dirty.contains(QPoint(200, 625)));
    QVERIFY(!dirty.contains(QPoint(950, 300)));
    QVERIFY(QRect(0, 0, 1000, 700).contains(dirty.boundingRect()));

    layer.invertSegment({40, 40}, {41, 40});
    QVERIFY(layer.isSet(40, 40));
    QVERIFY(!layer.isEmpty());
}

// Outlining a whole table gathers thousands of rectangles into one region.
void TestInvertLayer::gatheredDirtyCoversEverySegment() {
    InvertLayer layer;
    layer.resize(1000, 700);
    QRegion dirty;
    PixelSet touched;
    for (int i = 0; i < 200; ++i) {
        const HSPoint a{(i * 37) % 1000, (i * 53) % 700};
        const HSPoint b{(i * 211 + 500) % 1000, (i * 97 + 300) % 700};
        layer.invertSegment(a, b, &dirty);
        const PixelSet pixels = SegmentPixels(a, b, 1000, 700);
        touched.insert(pixels.begin(), pixels.end());
    }
    for (const auto& [x, y] : touched)
        QVERIFY2(dirty.contains(QPoint(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    QVERIFY(QRect(0, 0, 1000, 700).contains(dirty.boundingRect()));
}

void TestInvertLayer::paint_data() {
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

void TestInvertLayer::paint() {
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
        layer.paint(p, picture, rect, background);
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

void TestInvertLayer::zoomedPaint_data() {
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
void TestInvertLayer::zoomedPaint() {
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

void TestInvertLayer::downscaleAveragesFinePatterns_data() {
    QTest::addColumn<Zoom>("zoom");
    for (const Zoom& z : ViewTransform::levels())
        if (z.num < z.den)
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(z.num).arg(z.den))) << z;
}

// Below 1x a one-pixel checkerboard and one-pixel stripes come out as even grey, not as
// whichever pixels a sparse sample happens to hit; a plain picture keeps its exact colour.
void TestInvertLayer::downscaleAveragesFinePatterns() {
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
void TestInvertLayer::keptDownscaleFollowsPictureAndView() {
    QImage picture = Pattern(120, 90, QImage::Format_ARGB32_Premultiplied);
    InvertLayer kept;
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
        layer.paint(p, picture, rect, view, background);
        return canvas;
    };
    const auto again = [&](const QColor& background) {
        QImage canvas(rect.size(), QImage::Format_RGB32);
        canvas.fill(0);
        QPainter p(&canvas);
        kept.paint(p, picture, rect, view, background);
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

void TestInvertLayer::segmentsDrawnAgainCancel_data() {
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
void TestInvertLayer::segmentsDrawnAgainCancel() {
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

void TestInvertLayer::untouchedLayerIsSmall() {
    InvertLayer layer;
    layer.resize(8000, 8000);
    QVERIFY2(layer.memoryBytes() < 1024 * 1024, qPrintable(QString::number(layer.memoryBytes())));
    QVERIFY(layer.isEmpty());
    QVERIFY(!layer.isSet(7999, 7999));

    // One long segment costs only the tiles it crosses.
    const std::size_t untouched = layer.memoryBytes();
    layer.invertSegment({0, 0}, {7999, 7999});
    QVERIFY(layer.isSet(7998, 7998));
    QVERIFY2(layer.memoryBytes() - untouched < 125 * 1024,
             qPrintable(QString::number(layer.memoryBytes() - untouched)));
}

void TestInvertLayer::resizeClampsAndClears() {
    InvertLayer layer;
    layer.resize(100, 100);
    layer.invertSegment({0, 0}, {99, 99});
    layer.resize(40000, -5);
    QCOMPARE(layer.width(), InvertLayer::MaxSide);
    QCOMPARE(layer.height(), 0);
    QVERIFY(layer.isEmpty());
    layer.invertSegment({0, 0}, {10, 0});
    QVERIFY(layer.isEmpty());

    layer.resize(InvertLayer::MaxSide, InvertLayer::MaxSide);
    layer.invertSegment({32760, 32766}, {32767, 32766});
    QVERIFY(layer.isSet(32766, 32766));
    QVERIFY(!layer.isSet(32767, 32766));
    layer.resize(50, 50);
    QVERIFY(layer.isEmpty());
    QVERIFY(!layer.isSet(10, 10));
}

QTEST_MAIN(TestInvertLayer)
#include "tst_invertlayer.moc"
