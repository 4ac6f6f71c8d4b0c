/*
 * Checks how a segment between two pixel points is rasterised and which pixels a polygon contains,
 * against hand-worked tables, seeded random rounds and an exact integer reference.
 * ForEachSegmentPixel must visit the start pixel and one pixel per major-axis step, but not the
 * end pixel, while SegmentHasPixel also accepts both ends. PolygonContainsPixel must count every
 * pixel the drawn outline covers, plus the even-odd interior. The helpers turn QPoint lists into
 * HSPoint vectors and collect or sort visited pixels so that order does not matter in comparisons.
 */
#include <QList>
#include <QPoint>
#include <QString>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "core/Polygon.h"

using namespace hse;

using Points = QList<QPoint>;

namespace {

// Collects the visited pixels in drawing order, so list size and duplicates can also be checked.
Points SegmentPixels(HSPoint a, HSPoint b) {
    Points out;
    ForEachSegmentPixel(a, b, [&](int x, int y) { out << QPoint(x, y); });
    return out;
}

// Orders by x, then y, so two pixel lists compare equal whatever order they were drawn in;
// duplicates are kept, so a pixel visited twice still makes the lists differ.
Points Sorted(Points p) {
    std::sort(p.begin(), p.end(),
              [](QPoint l, QPoint r) { return l.x() != r.x() ? l.x() < r.x() : l.y() < r.y(); });
    return p;
}

std::vector<HSPoint> ToHS(const Points& pts) {
    std::vector<HSPoint> out;
    for (QPoint p : pts)
        out.push_back({p.x(), p.y()});
    return out;
}

// Even-odd test at the pixel, in exact integer arithmetic: a crossing counts when the edge
// spans the row half-open (one end above, the other at or below) and passes right of x.
bool ExactEvenOdd(const std::vector<HSPoint>& pts, int x, int y) {
    bool inside = false;
    const std::size_t n = pts.size();
    // j trails i and starts at the last point, so the closing edge from the last point back to the
    // first is tested too; with no points the loop never runs and the result is false.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const HSPoint p = pts[i], q = pts[j];
        // Horizontal edges never pass this test, because both ends compare the same way against y.
        if ((p.Y > y) == (q.Y > y))
            continue;
        // The crossing lies at x = p.X + (y - p.Y)(q.X - p.X) / dy; multiplying both sides by dy
        // avoids the division, and the comparison flips when dy is negative. For example, p =
        // (0,0), q = (10,10), pixel (3,5): lhs 30 < rhs 50, so the crossing (x = 5) is to the
        // right and counts.
        const long long dy = (long long)q.Y - p.Y;
        const long long lhs = ((long long)x - p.X) * dy;
        const long long rhs = ((long long)y - p.Y) * ((long long)q.X - p.X);
        if (dy > 0 ? lhs < rhs : lhs > rhs)
            inside = !inside;
    }
    return inside;
}

}  // namespace

// Which pixels a segment covers and which pixels a polygon contains.
class TestPolygon : public QObject {
    Q_OBJECT

private slots:
    void segmentPixels_data();
    void segmentPixels();
    void segmentProperties();
    void closedOutlineCoversEachVertexOnce();
    void extremeCoordinates();
    void polygonContains_data();
    void polygonContains();
    void outlinePixelsAreInside();
    void interiorMatchesExactEvenOdd();
};

// Each expected list holds the start pixel and never the end pixel.
void TestPolygon::segmentPixels_data() {
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<Points>("expected");  // in any order
    QTest::newRow("horizontal") << QPoint(0, 0) << QPoint(3, 0) << Points{{0, 0}, {1, 0}, {2, 0}};
    QTest::newRow("horizontal drawn backwards")
        << QPoint(3, 0) << QPoint(0, 0) << Points{{3, 0}, {2, 0}, {1, 0}};
    QTest::newRow("vertical") << QPoint(2, 5) << QPoint(2, 2) << Points{{2, 5}, {2, 4}, {2, 3}};
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, -3) << Points{{0, 0}, {1, -1}, {2, -2}};
    // Step 2 of 4 sits exactly half-way between rows 0 and 1 and rounds up.
    QTest::newRow("shallow, half rounds up")
        << QPoint(0, 0) << QPoint(4, 1) << Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    // Drawn backwards, the half-way step at x = 2 still lands on row 1, so both directions cover
    // the same pixels apart from which end is left out.
    QTest::newRow("shallow drawn backwards")
        << QPoint(4, 1) << QPoint(0, 0) << Points{{4, 1}, {3, 1}, {2, 1}, {1, 0}};
    // With y as the major axis the half-way step at y = 2 has x = 0.5 and takes column 1.
    QTest::newRow("steep") << QPoint(0, 0) << QPoint(1, 4)
                           << Points{{0, 0}, {0, 1}, {1, 2}, {1, 3}};
    QTest::newRow("one pixel long") << QPoint(7, 7) << QPoint(8, 7) << Points{{7, 7}};
    // A zero-length segment visits nothing, not even its start.
    QTest::newRow("same pixel covers nothing") << QPoint(7, 7) << QPoint(7, 7) << Points{};
    // At x = -2 the line is at y = -1.5 and -1, the larger value, is chosen, as in the half-way
    // rows.
    QTest::newRow("negative coordinates")
        << QPoint(-3, -1) << QPoint(-1, -2) << Points{{-3, -1}, {-2, -1}};
}

void TestPolygon::segmentPixels() {
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(Points, expected);
    const HSPoint ha{a.x(), a.y()}, hb{b.x(), b.y()};
    const Points pixels = SegmentPixels(ha, hb);
    QCOMPARE(Sorted(pixels), Sorted(expected));
    for (QPoint p : expected)
        QVERIFY(SegmentHasPixel(ha, hb, p.x(), p.y()));
    // The end pixel is never visited, yet SegmentHasPixel counts it, so the query treats the
    // segment as closed while drawing treats it as half-open.
    QVERIFY(SegmentHasPixel(ha, hb, b.x(), b.y()));
}

void TestPolygon::segmentProperties() {
    // A fixed seed keeps the 2000 random segments the same on every run; rng() % 41 - 20 gives
    // coordinates from -20 to 20.
    std::mt19937 rng(7);
    const auto coord = [&] { return int(rng() % 41) - 20; };
    for (int round = 0; round < 2000; ++round) {
        const HSPoint a{coord(), coord()}, b{coord(), coord()};
        const Points forward = SegmentPixels(a, b);
        const Points backward = SegmentPixels(b, a);
        const int dx = std::abs(b.X - a.X), dy = std::abs(b.Y - a.Y);
        // The pixel count is the longer of the two axis distances, which gives zero when a equals
        // b.
        QCOMPARE(int(forward.size()), std::max(dx, dy));
        if (a == b)
            continue;
        QVERIFY(forward.contains(QPoint(a.X, a.Y)));
        QVERIFY(!forward.contains(QPoint(b.X, b.Y)));
        // Drawn either way, the segment covers the same pixels; only the excluded end differs.
        QCOMPARE(Sorted(forward + Points{{b.X, b.Y}}), Sorted(backward + Points{{a.X, a.Y}}));

        // One pixel per step along the major axis, each touching the next.
        Points path = forward + Points{{b.X, b.Y}};
        // At exactly 45 degrees x counts as the major axis; either choice would pass, because both
        // deltas are then 1.
        const bool xMajor = dx >= dy;
        // Once the end is added, each major coordinate occurs exactly once, so sorting by it alone
        // gives the drawing order.
        std::sort(path.begin(), path.end(),
                  [&](QPoint l, QPoint r) { return xMajor ? l.x() < r.x() : l.y() < r.y(); });
        for (int i = 1; i < path.size(); ++i) {
            const QPoint d = path[i] - path[i - 1];
            QCOMPARE(std::abs(xMajor ? d.x() : d.y()), 1);
            QVERIFY(std::abs(xMajor ? d.y() : d.x()) <= 1);
        }

        // SegmentHasPixel says yes exactly for the covered pixels and both ends.
        for (int x = std::min(a.X, b.X) - 1; x <= std::max(a.X, b.X) + 1; ++x)
            for (int y = std::min(a.Y, b.Y) - 1; y <= std::max(a.Y, b.Y) + 1; ++y)
                QCOMPARE(SegmentHasPixel(a, b, x, y), path.contains(QPoint(x, y)));
    }
}

// Four vertices, each shared by two edges, are a case where the half-open rule has to avoid double
// drawing.
void TestPolygon::closedOutlineCoversEachVertexOnce() {
    // Invert drawing would erase a pixel covered twice: each vertex is the start of one edge
    // and the excluded end of the other, so it is drawn once.
    const std::vector<HSPoint> pts = ToHS({{10, 10}, {40, 12}, {25, 40}, {12, 30}});
    std::map<std::pair<int, int>, int> hits;
    // Edge i runs from point i to point i + 1, and the last one wraps back to point 0.
    for (std::size_t i = 0; i < pts.size(); ++i)
        ForEachSegmentPixel(pts[i], pts[(i + 1) % pts.size()], [&](int x, int y) {
            ++hits[{x, y}];
        });
    for (const HSPoint& v : pts)
        QCOMPARE(hits[std::make_pair(v.X, v.Y)], 1);
}

void TestPolygon::extremeCoordinates() {
    // Between INT_MIN and INT_MAX the ends differ by 2^32 - 1, which does not fit in int, so these
    // checks need arithmetic beyond int range.
    const HSPoint lo{INT_MIN, INT_MIN}, hi{INT_MAX, INT_MAX};
    QVERIFY(SegmentHasPixel(lo, hi, 0, 0));
    QVERIFY(SegmentHasPixel(lo, hi, -1, -1));
    QVERIFY(SegmentHasPixel(lo, hi, INT_MIN, INT_MIN));
    QVERIFY(SegmentHasPixel(lo, hi, INT_MAX, INT_MAX));
    // The segment is an exact diagonal, so only pixels with x equal to y are on it.
    QVERIFY(!SegmentHasPixel(lo, hi, 0, 1));
    QVERIFY(SegmentHasPixel(hi, lo, 0, 0));

    // Here the line rises one row over 2^32 - 1 columns: at x = -1 it is just under half-way (row
    // 0), and at x = 0 and x = 1 it is just over (row 1), so (1, 0) is off it.
    const HSPoint left{INT_MIN, 0}, right{INT_MAX, 1};
    QVERIFY(SegmentHasPixel(left, right, -1, 0));
    QVERIFY(SegmentHasPixel(left, right, 1, 1));
    QVERIFY(!SegmentHasPixel(left, right, 1, 0));

    // The right edge from (INT_MAX, INT_MIN) to (0, INT_MAX) crosses row 0 at about INT_MAX / 2,
    // so (INT_MAX, 0) lies outside.
    const std::vector<HSPoint> huge = ToHS({{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {0, INT_MAX}});
    QVERIFY(PolygonContainsPixel(huge.data(), 3, 0, 0));
    QVERIFY(PolygonContainsPixel(huge.data(), 3, INT_MIN, INT_MIN));
    QVERIFY(!PolygonContainsPixel(huge.data(), 3, INT_MIN, INT_MAX));
    QVERIFY(!PolygonContainsPixel(huge.data(), 3, INT_MAX, 0));
}

void TestPolygon::polygonContains_data() {
    QTest::addColumn<Points>("polygon");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<bool>("inside");

    // The right and bottom edge pixels count as inside because the outline covers them, even
    // though a plain half-open even-odd test would leave them out.
    const Points square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    QTest::newRow("square centre") << square << QPoint(5, 5) << true;
    QTest::newRow("square outside") << square << QPoint(15, 5) << false;
    QTest::newRow("square left edge") << square << QPoint(0, 5) << true;
    QTest::newRow("square right edge") << square << QPoint(10, 5) << true;
    QTest::newRow("square bottom edge") << square << QPoint(5, 10) << true;
    QTest::newRow("square corner") << square << QPoint(10, 10) << true;
    QTest::newRow("square just past the corner") << square << QPoint(11, 10) << false;
    QTest::newRow("square left of it") << square << QPoint(-1, 5) << false;

    // As the table stores it, with the closing copy of the first point.
    const Points closed{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    QTest::newRow("closed square centre") << closed << QPoint(5, 5) << true;
    QTest::newRow("closed square outside") << closed << QPoint(-3, 5) << false;
    QTest::newRow("closed square first point") << closed << QPoint(0, 0) << true;

    const Points triangle{{10, 10}, {40, 10}, {25, 40}, {10, 10}};
    QTest::newRow("triangle inside") << triangle << QPoint(25, 20) << true;
    // The slanted edge from (25,40) to (10,10) is at x = 20 on row 30, so x = 12 lies outside it;
    // on row 22 it is at x = 16, which makes (16, 22) an outline pixel.
    QTest::newRow("triangle beside slanted edge") << triangle << QPoint(12, 30) << false;
    QTest::newRow("triangle on slanted edge") << triangle << QPoint(16, 22) << true;
    QTest::newRow("triangle apex") << triangle << QPoint(25, 40) << true;
    QTest::newRow("triangle below apex") << triangle << QPoint(25, 41) << false;

    // A U shape whose notch is open at the bottom between x 10 and 20, down from y = 10.
    const Points u{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    QTest::newRow("inside concave notch") << u << QPoint(15, 20) << false;
    QTest::newRow("in the left arm") << u << QPoint(5, 20) << true;
    QTest::newRow("in the right arm") << u << QPoint(25, 25) << true;
    QTest::newRow("in the base") << u << QPoint(15, 5) << true;
    QTest::newRow("on the notch floor") << u << QPoint(15, 10) << true;

    // Rows through vertices: the half-open crossing rule counts each vertex once.
    const Points diamond{{10, 0}, {20, 10}, {10, 20}, {0, 10}};
    // Row 10 passes through the side vertices (0,10) and (20,10); only the right-hand one lies
    // right of the centre, and it counts once, so the count is odd.
    QTest::newRow("diamond centre, row of two vertices") << diamond << QPoint(10, 10) << true;
    QTest::newRow("diamond right of the right vertex") << diamond << QPoint(25, 10) << false;
    QTest::newRow("diamond left of the left vertex") << diamond << QPoint(-5, 10) << false;
    // Both edges meeting at the top vertex (10,0) have their other ends below row 0, so both cross
    // right of x = 5 and the even count leaves the pixel outside.
    QTest::newRow("diamond beside the top vertex") << diamond << QPoint(5, 0) << false;
    QTest::newRow("diamond on a slanted edge") << diamond << QPoint(15, 5) << true;

    const Points star{{50, 0}, {80, 90}, {5, 35}, {95, 35}, {20, 90}};
    // The self-crossing star covers its inner pentagon twice, and even-odd treats that as outside.
    QTest::newRow("pentagram centre is outside (even-odd)") << star << QPoint(50, 45) << false;
    QTest::newRow("pentagram point") << star << QPoint(50, 15) << true;

    // Fewer than three points contain nothing, not even the pixels on the segment, while three
    // collinear points still count their outline.
    QTest::newRow("two points contain nothing") << Points{{0, 0}, {10, 0}} << QPoint(5, 0) << false;
    QTest::newRow("no points") << Points{} << QPoint(0, 0) << false;
    QTest::newRow("collinear points: on the line")
        << Points{{0, 0}, {10, 0}, {5, 0}} << QPoint(3, 0) << true;
    QTest::newRow("collinear points: off the line")
        << Points{{0, 0}, {10, 0}, {5, 0}} << QPoint(3, 1) << false;
}

void TestPolygon::polygonContains() {
    QFETCH(Points, polygon);
    QFETCH(QPoint, pixel);
    QFETCH(bool, inside);
    const std::vector<HSPoint> pts = ToHS(polygon);
    QCOMPARE(PolygonContainsPixel(pts.data(), int(pts.size()), pixel.x(), pixel.y()), inside);
}

// Random polygons of 3 to 10 points, which may cross themselves or repeat points: every pixel the
// outline draws must also test as inside, so drawing and hit testing agree.
void TestPolygon::outlinePixelsAreInside() {
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        const int n = 3 + int(rng() % 8);
        std::vector<HSPoint> pts;
        for (int i = 0; i < n; ++i)
            pts.push_back({int(rng() % 60), int(rng() % 60)});
        for (int i = 0; i < n; ++i)
            ForEachSegmentPixel(
                pts[std::size_t(i)], pts[std::size_t((i + 1) % n)],
                [&](int x, int y) { QVERIFY(PolygonContainsPixel(pts.data(), n, x, y)); });
    }
}

void TestPolygon::interiorMatchesExactEvenOdd() {
    // The scan covers one pixel beyond the 0..39 coordinate range on each side, so pixels just
    // outside the outline are checked as well.
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        const int n = 3 + int(rng() % 6);
        std::vector<HSPoint> pts;
        for (int i = 0; i < n; ++i)
            pts.push_back({int(rng() % 40), int(rng() % 40)});
        for (int x = -1; x <= 40; ++x) {
            for (int y = -1; y <= 40; ++y) {
                bool onEdge = false;
                // The search stops at the first edge that covers the pixel; SegmentHasPixel
                // includes both ends, so vertices count as on the edge.
                for (int i = 0; i < n && !onEdge; ++i)
                    onEdge =
                        SegmentHasPixel(pts[std::size_t(i)], pts[std::size_t((i + 1) % n)], x, y);
                const bool expected = onEdge || ExactEvenOdd(pts, x, y);
                // The message names the pixel and the round; with a fixed seed that is enough to
                // reproduce a failure.
                if (PolygonContainsPixel(pts.data(), n, x, y) != expected)
                    QFAIL(qPrintable(
                        QString("pixel (%1, %2) of polygon %3").arg(x).arg(y).arg(round)));
            }
        }
    }
}

// Runs every private slot without creating an application object.
QTEST_APPLESS_MAIN(TestPolygon)
#include "tst_polygon.moc"
