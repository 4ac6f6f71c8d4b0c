/*
 * Tests the invert layer by comparing its pixels with ForEachSegmentPixel clipped to the layer,
 * both turned into sets of (x, y) by the helpers below. One group checks single segments:
 * inverting twice restores the layer, and reversing a segment changes only its two end pixels. The
 * others check whole shapes and upkeep: closed polygons keep their vertices set, clear empties the
 * layer and reports what to repaint, memory grows only with the tiles drawn on, and resize clamps
 * its sizes and drops the content. Each test builds its own layer and calls resize before drawing
 * on it.
 */
#include <set>
#include <utility>
#include <vector>

#include <QRect>
#include <QRegion>
#include <QTest>

#include "core/Polygon.h"
#include "editing/InvertLayer.h"

using namespace hse;

// Both point types are registered so they can be QTest data columns and QFETCH targets.
Q_DECLARE_METATYPE(hse::HSPoint)
Q_DECLARE_METATYPE(std::vector<hse::HSPoint>)

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of a segment that lie in a width x height layer.
PixelSet SegmentPixels(HSPoint a, HSPoint b, int width, int height) {
    // Segments in the rows may run far outside the layer, so the reference drops every coordinate
    // the layer cannot hold, as the layer itself is expected to.
    PixelSet out;
    ForEachSegmentPixel(a, b, [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            out.insert({x, y});
    });
    return out;
}

// Asks isSet for every pixel, so the result is independent of how the layer stores its tiles.
PixelSet SetPixels(const InvertLayer& layer) {
    PixelSet out;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (layer.isSet(x, y))
                out.insert({x, y});
    return out;
}

// The rectangles a QRegion yields do not overlap, so their sum is the exact area; qint64 keeps a
// region the size of a large layer from overflowing int.
qint64 Area(const QRegion& region) {
    qint64 area = 0;
    for (const QRect& r : region)
        area += qint64(r.width()) * r.height();
    return area;
}

}  // namespace

// The invert layer: which pixels a segment toggles and what clearing reports. What it looks
// like over a picture is the renderer's test (tests/shell/tst_picturerenderer.cpp).
class TestInvertLayer : public QObject {
    Q_OBJECT

private:
    // Shared by two _data slots so both tests run over the same segments.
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
    void untouchedLayerIsSmall();
    void resizeClampsAndClears();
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

// Besides checking the pixels, the first pass must report a dirty region holding every toggled
// pixel but not much more: at most 16 pixels of area per toggled pixel.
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

    // A second, separate region shows that the undoing pass also reports every pixel it clears.
    QRegion again;
    layer.invertSegment(a, b, &again);
    QVERIFY(layer.isEmpty());
    QVERIFY(SetPixels(layer).empty());
    for (const auto& [x, y] : expected)
        QVERIFY(again.contains(QPoint(x, y)));
}

// The expected difference is exactly the two end pixels that lie inside the layer: each direction
// sets its start pixel and leaves its end pixel clear.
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
    // With a == b both layers got the same call, so nothing may differ.
    if (!(a == b)) {
        for (HSPoint p : {a, b})
            if (p.X >= 0 && p.Y >= 0 && p.X < 300 && p.Y < 200)
                ends.insert({p.X, p.Y});
    }
    QCOMPARE(differing, ends);
    // Pins which end is which: the forward segment, starting at a, holds a; the backward one,
    // ending at a, does not.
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

// Each vertex starts one segment and ends another, and a segment includes its start but not its
// end. So each vertex is toggled once and stays set, even where strokes cross or meet at tile
// edges.
void TestInvertLayer::closedPolygonShowsVertices() {
    QFETCH(std::vector<HSPoint>, points);
    InvertLayer layer;
    layer.resize(300, 200);
    for (std::size_t i = 0; i < points.size(); ++i)
        layer.invertSegment(points[i], points[(i + 1) % points.size()]);
    for (HSPoint p : points) {
        const bool inside = p.X >= 0 && p.Y >= 0 && p.X < 300 && p.Y < 200;
        // A vertex outside the layer must read as unset rather than fail, as with (350, 260) in
        // the last row.
        QVERIFY2(layer.isSet(p.X, p.Y) == inside,
                 qPrintable(QStringLiteral("%1,%2").arg(p.X).arg(p.Y)));
    }
}

// Clearing must also give back memory: memoryBytes returns to its value right after resize.
void TestInvertLayer::clearEmptiesAndReportsDirty() {
    InvertLayer layer;
    layer.resize(1000, 700);
    const std::size_t fresh = layer.memoryBytes();

    QRegion nothing;
    // Clearing an empty layer adds nothing to the region it is given.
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
    // (200, 625) lies on the segment drawn and erased; (950, 300) is in a tile that no segment
    // crosses. Neither may be repainted.
    QVERIFY(!dirty.contains(QPoint(200, 625)));
    QVERIFY(!dirty.contains(QPoint(950, 300)));
    QVERIFY(QRect(0, 0, 1000, 700).contains(dirty.boundingRect()));

    // After clear the layer draws again as normal.
    layer.invertSegment({40, 40}, {41, 40});
    QVERIFY(layer.isSet(40, 40));
    QVERIFY(!layer.isEmpty());
}

// Outlining a whole table gathers thousands of rectangles into one region.
void TestInvertLayer::gatheredDirtyCoversEverySegment() {
    // 200 segments from modular arithmetic, all ends inside the layer; for i = 1, a = (37, 53) and
    // b = (711, 397).
    InvertLayer layer;
    layer.resize(1000, 700);
    QRegion dirty;
    PixelSet touched;
    for (int i = 0; i < 200; ++i) {
        const HSPoint a{(i * 37) % 1000, (i * 53) % 700};
        const HSPoint b{(i * 211 + 500) % 1000, (i * 97 + 300) % 700};
        layer.invertSegment(a, b, &dirty);
        const PixelSet pixels = SegmentPixels(a, b, 1000, 700);
        // Pixels crossed by two segments may be toggled back off, so the dirty region is checked
        // against every touched pixel, not against the pixels left set.
        touched.insert(pixels.begin(), pixels.end());
    }
    for (const auto& [x, y] : touched)
        QVERIFY2(dirty.contains(QPoint(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    QVERIFY(QRect(0, 0, 1000, 700).contains(dirty.boundingRect()));
}

// 8000 x 8000 is 64 million pixels, yet the untouched layer must stay under 1 MiB, so resize alone
// must not allocate per pixel.
void TestInvertLayer::untouchedLayerIsSmall() {
    InvertLayer layer;
    layer.resize(8000, 8000);
    QVERIFY2(layer.memoryBytes() < 1024 * 1024, qPrintable(QString::number(layer.memoryBytes())));
    QVERIFY(layer.isEmpty());
    QVERIFY(!layer.isSet(7999, 7999));

    // One long segment costs only the tiles it crosses.
    const std::size_t untouched = layer.memoryBytes();
    // The diagonal stays in tiles (k, k) for k = 0 to 124, 125 tiles of 64, so the 125 KiB limit
    // allows about 1 KiB per crossed tile.
    layer.invertSegment({0, 0}, {7999, 7999});
    // (7998, 7998) is the last pixel set, since the end point itself is left out.
    QVERIFY(layer.isSet(7998, 7998));
    QVERIFY2(layer.memoryBytes() - untouched < 125 * 1024,
             qPrintable(QString::number(layer.memoryBytes() - untouched)));
}

void TestInvertLayer::resizeClampsAndClears() {
    InvertLayer layer;
    layer.resize(100, 100);
    layer.invertSegment({0, 0}, {99, 99});
    // 40000 is clamped to MaxSide and -5 to 0, and the earlier diagonal is dropped; drawing on a
    // layer of zero height sets nothing.
    layer.resize(40000, -5);
    QCOMPARE(layer.width(), InvertLayer::MaxSide);
    QCOMPARE(layer.height(), 0);
    QVERIFY(layer.isEmpty());
    layer.invertSegment({0, 0}, {10, 0});
    QVERIFY(layer.isEmpty());

    layer.resize(InvertLayer::MaxSide, InvertLayer::MaxSide);
    // The segment runs right up to the last column, and only pixels before its end (32767) are
    // set.
    layer.invertSegment({32760, 32766}, {32767, 32766});
    QVERIFY(layer.isSet(32766, 32766));
    QVERIFY(!layer.isSet(32767, 32766));
    // Shrinking also discards content, including pixels that would still fit.
    layer.resize(50, 50);
    QVERIFY(layer.isEmpty());
    QVERIFY(!layer.isSet(10, 10));
}

QTEST_MAIN(TestInvertLayer)
#include "tst_invertlayer.moc"
