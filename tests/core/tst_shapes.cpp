/*
 * Checks the polygon helpers: EllipsePolygon must use a corner count within each row's range and
 * stay within half a pixel while under the 100-corner budget. It must also report an error that
 * matches one measured here by sampling the true ellipse, and one corner fewer must exceed half a
 * pixel. RectanglePolygon, SquareCorner and TransformPoints are checked against fixed points,
 * including rounding and clamping.
 */
#include <QTest>

#include <cmath>
#include <vector>

#include "core/Shapes.h"

using namespace hse;

namespace {

constexpr double PI = 3.14159265358979323846;

double DistanceToSegment(double px, double py, HSPoint a, HSPoint b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, qx = px - a.X, qy = py - a.Y;
    const double l2 = dx * dx + dy * dy;
    // The projection parameter is clamped to 0..1 so the segment's ends count, and a zero-length
    // segment falls back to a. For example, p (5,3) against (0,0)–(10,0) gives t 0.5 and distance
    // 3.
    const double t = l2 > 0 ? std::clamp((qx * dx + qy * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(qx - t * dx, qy - t * dy);
}

// The true ellipse's largest distance from the polygon, measured against every edge.
double MeasuredError(double l, double t, double r, double b, const std::vector<HSPoint>& poly) {
    const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
    double worst = 0;
    // 4000 evenly spaced angles. Sampling can fall slightly short of the true maximum, hence the
    // 0.05 tolerance in ellipse.
    for (int s = 0; s < 4000; ++s) {
        const double a = 2 * PI * s / 4000, x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
        double nearest = INFINITY;
        // The wrap to index 0 closes the polygon, so the last edge counts too.
        for (std::size_t i = 0; i < poly.size(); ++i)
            nearest =
                std::min(nearest, DistanceToSegment(x, y, poly[i], poly[(i + 1) % poly.size()]));
        worst = std::max(worst, nearest);
    }
    return worst;
}

}  // namespace

class TestShapes : public QObject {
    Q_OBJECT
private slots:
    void ellipse_data();
    void ellipse();
    void ellipseCornersAreFewest();
    void rectangleAndSquare();
    void transform_data();
    void transform();
};

void TestShapes::ellipse_data() {
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<int>("fewest");  // at least this many corners
    QTest::addColumn<int>("most");    // and at most this many
    // left 10, top 10, 4 wide and 4 high, so right and bottom are both 14.
    QTest::newRow("a 4-pixel circle") << QRectF(10, 10, 4, 4) << 4 << 8;
    QTest::newRow("a 20-pixel circle") << QRectF(0, 0, 20, 20) << 8 << 20;
    QTest::newRow("a flat 200 x 20 ellipse") << QRectF(0, 0, 200, 20) << 12 << 40;
    QTest::newRow("a 200-pixel circle") << QRectF(0, 0, 200, 200) << 20 << 60;
    QTest::newRow("a 3000 x 100 ellipse takes the whole budget")
        << QRectF(0, 0, 3000, 100) << 100 << 100;
    QTest::newRow("an 8000-pixel circle takes the whole budget")
        << QRectF(0, 0, 8000, 8000) << 100 << 100;
}

void TestShapes::ellipse() {
    QFETCH(QRectF, box);
    QFETCH(int, fewest);
    QFETCH(int, most);
    const ShapePolygon e = EllipsePolygon(box.left(), box.top(), box.right(), box.bottom());
    const int n = int(e.points.size());
    QVERIFY2(n >= fewest && n <= most, qPrintable(QString::number(n)));
    // Half a pixel is required only below the budget; at 100 corners a large ellipse may not reach
    // it.
    if (n < 100)
        QVERIFY2(e.error <= 0.5, qPrintable(QString::number(e.error)));
    // The error reported is the error there is.
    QVERIFY(std::abs(MeasuredError(box.left(), box.top(), box.right(), box.bottom(), e.points) -
                     e.error) < 0.05);
}

void TestShapes::ellipseCornersAreFewest() {
    const ShapePolygon e = EllipsePolygon(0, 0, 300, 180);
    QVERIFY(e.error <= 0.5);
    const int n = int(e.points.size());
    // With n - 1 passed as the fifth argument, the error must exceed half a pixel, so n is the
    // smallest count within it.
    const ShapePolygon fewer = EllipsePolygon(0, 0, 300, 180, n - 1);
    QVERIFY2(fewer.error > 0.5, qPrintable(QString::number(fewer.error)));
    // left equals right, so the ellipse collapses to the two ends of its vertical line.
    QCOMPARE(EllipsePolygon(5, 5, 5, 40).points,
             (std::vector<HSPoint>{{5, 5}, {5, 40}}));  // no width: its line
}

void TestShapes::rectangleAndSquare() {
    // Corners given in any order come out as top-left, top-right, bottom-right, bottom-left, with
    // y growing downward.
    QCOMPARE(RectanglePolygon({30, 40}, {10, 5}),
             (std::vector<HSPoint>{{10, 5}, {30, 5}, {30, 40}, {10, 40}}));
    // The larger offset, 30, is applied on both axes: (10,10) to (40,20) gives (40,40). With
    // (5,-30), the offsets are -5 and -40, giving -40 on both axes: (-30,-30).
    QCOMPARE(SquareCorner({10, 10}, {40, 20}), (HSPoint{40, 40}));
    QCOMPARE(SquareCorner({10, 10}, {5, -30}), (HSPoint{-30, -30}));
}

void TestShapes::transform_data() {
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QPoint>("second");
    QTest::newRow("scale up") << 2.0 << 2.0 << 0.0 << 0.0 << QPoint(20, 40) << QPoint(102, 62);
    // (10,20) gives (2.5,5), rounded to (3,5). (51,31) gives (12.75,7.75), rounded to (13,8).
    QTest::newRow("scale down, rounded once")
        << 0.25 << 0.25 << 0.0 << 0.0 << QPoint(3, 5) << QPoint(13, 8);
    // (51,31) gives (153,15.5), and the half rounds up to 16.
    QTest::newRow("non-uniform") << 3.0 << 0.5 << 0.0 << 0.0 << QPoint(30, 10) << QPoint(153, 16);
    // (10,20) moves to (160,-30) and y clamps to 0. (51,31) moves to (201,-19) and clamps to
    // (199,0), one less than the width 200.
    QTest::newRow("offset past the edge is clamped")
        << 1.0 << 1.0 << 150.0 << -50.0 << QPoint(160, 0) << QPoint(199, 0);
}

void TestShapes::transform() {
    QFETCH(double, sx);
    QFETCH(double, sy);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    HotSpotType h;
    h.NumPoints = 2;
    h.Points[0] = {10, 20};
    h.Points[2] = {7, 7};    // past NumPoints: untouched
    h.Points[1] = {51, 31};  // halves round away from zero: 12.75, 7.75, 15.5
    // 200 and 100 are the limits the clamping keeps points within.
    TransformPoints(h, sx, sy, dx, dy, 200, 100);
    QCOMPARE(QPoint(h.Points[0].X, h.Points[0].Y), first);
    QCOMPARE(QPoint(h.Points[1].X, h.Points[1].Y), second);
    QCOMPARE(h.Points[2], (HSPoint{7, 7}));
}

QTEST_APPLESS_MAIN(TestShapes)
#include "tst_shapes.moc"
