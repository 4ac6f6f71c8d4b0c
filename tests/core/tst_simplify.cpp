/*
 * Checks SimplifyOutline, which reduces a traced outline to at most a budget of its own points.
 * Each row fixes the count kept and an upper bound on the reported error. For three or more
 * points, that error must equal the largest distance of any original point from the closed result,
 * measured here anew. Other tests require the kept points to be original points in their original
 * order, the error never to grow with the budget, and a tolerance to stop with fewer points once
 * the error is within it.
 */
#include <QTest>

#include <cmath>
#include <vector>

#include "core/Simplify.h"

using namespace hse;

using Outline = std::vector<HSPoint>;
// Lets an Outline serve as a data column in budgetAndError.
Q_DECLARE_METATYPE(Outline)

namespace {

constexpr double PI = 3.14159265358979323846;

// The boundary pixels of a disc, in order around it, as a contour tracer gives them.
Outline Circle(int cx, int cy, double r, int steps) {
    Outline out;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * PI * i / steps;
        const HSPoint p{int(std::lround(cx + r * std::cos(a))),
                        int(std::lround(cy + r * std::sin(a)))};
        // A pixel equal to the one just before it is dropped, so rounding at small radii adds no
        // repeats; the last point may still equal the first.
        if (out.empty() || !(out.back() == p))
            out.push_back(p);
    }
    return out;
}

// Every pixel along the edges of a polygon through `corners`.
Outline Traced(const Outline& corners) {
    Outline out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const HSPoint a = corners[i], b = corners[(i + 1) % corners.size()];
        // steps is the longer of the two spans. Each edge emits its start and its inner pixels but
        // not its end, which is the next edge's start, so each corner appears once. For example,
        // (0,0) to (40,0) gives x from 0 to 39.
        const int steps = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
        for (int s = 0; s < steps; ++s)
            out.push_back({a.X + (b.X - a.X) * s / steps, a.Y + (b.Y - a.Y) * s / steps});
    }
    return out;
}

double DistanceToSegment(HSPoint p, HSPoint a, HSPoint b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, px = p.X - a.X, py = p.Y - a.Y;
    const double l2 = dx * dx + dy * dy;
    // As in the shapes test: the parameter is clamped to the segment, and a zero-length segment
    // measures from a.
    const double t = l2 > 0 ? std::clamp((px * dx + py * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(px - t * dx, py - t * dy);
}

// The largest distance of any original point from the simplified outline, measured anew.
double MeasuredError(const Outline& original, const Outline& simplified) {
    double worst = 0;
    for (const HSPoint& p : original) {
        double nearest = INFINITY;
        // The wrap to index 0 closes the simplified outline, so its last edge counts.
        for (std::size_t i = 0; i < simplified.size(); ++i)
            nearest = std::min(nearest, DistanceToSegment(p, simplified[i],
                                                          simplified[(i + 1) % simplified.size()]));
        worst = std::max(worst, nearest);
    }
    return worst;
}

}  // namespace

class TestSimplify : public QObject {
    Q_OBJECT
private slots:
    void budgetAndError_data();
    void budgetAndError();
    void verticesAreOriginalPointsInOrder();
    void moreBudgetNeverWorsens();
    void onePixelToleranceStopsEarly();
};

void TestSimplify::budgetAndError_data() {
    QTest::addColumn<Outline>("outline");
    QTest::addColumn<int>("budget");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<int>("points");       // -1: exactly the budget
    QTest::addColumn<double>("maxError");  // the error reported and measured is at most this

    const Outline notched =
        Traced({{0, 0}, {40, 0}, {40, 40}, {25, 40}, {25, 30}, {15, 30}, {15, 40}, {0, 40}});
    QTest::newRow("square with a notch keeps its eight corners")
        << notched << 100 << 0.0 << 8 << 0.0;
    QTest::newRow("circle of radius 200 within 100 points")
        << Circle(300, 300, 200, 2000) << 100 << 0.0 << -1 << 0.9;
    Outline zigzag;
    for (int i = 0; i < 150; ++i)
        zigzag.push_back({i * 4, i % 2 ? 6 : 0});
    zigzag.push_back({600, 100});
    QTest::newRow("zig-zag of 151 points to 100") << zigzag << 100 << 0.0 << -1 << 6.0;
    Outline hundred = Circle(0, 0, 1000, 100);
    // On a circle of radius 1000, every one of the 100 points lies off the chord between its
    // neighbours, so none can go and the error stays 0.
    QTest::newRow("100 points that all matter stay") << hundred << 100 << 0.0 << 100 << 0.0;
    Outline hundredOne = Circle(0, 0, 1000, 101);
    QTest::newRow("101 points lose one") << hundredOne << 100 << 0.0 << 100 << 40.0;
    QTest::newRow("a repeated closing point is not a vertex")
        << Outline{{0, 0}, {10, 0}, {10, 10}, {0, 0}} << 100 << 0.0 << 3 << 0.0;
    QTest::newRow("one point again and again")
        << Outline(5, HSPoint{7, 7}) << 100 << 0.0 << 1 << 0.0;
    QTest::newRow("a line has no third corner")
        << Outline{{0, 0}, {5, 0}, {10, 0}, {5, 0}} << 100 << 0.0 << 2 << 0.0;
}

void TestSimplify::budgetAndError() {
    QFETCH(Outline, outline);
    QFETCH(int, budget);
    QFETCH(double, tolerance);
    QFETCH(int, points);
    QFETCH(double, maxError);
    const SimplifiedOutline result = SimplifyOutline(outline, budget, tolerance);
    QCOMPARE(int(result.points.size()), points < 0 ? budget : points);
    QVERIFY2(result.error <= maxError + 1e-9, qPrintable(QString::number(result.error)));
    // Only results of three or more points are measured against the reported error.
    if (result.points.size() >= 3)
        QVERIFY(std::abs(MeasuredError(outline, result.points) - result.error) < 1e-9);
}

void TestSimplify::verticesAreOriginalPointsInOrder() {
    const Outline circle = Circle(50, 50, 40, 500);
    const SimplifiedOutline result = SimplifyOutline(circle, 20);
    std::size_t at = 0;
    for (const HSPoint& p : result.points) {
        // at only moves forward, so each kept point must be found at or after the previous one's
        // place in the circle.
        while (at < circle.size() && !(circle[at] == p))
            ++at;
        QVERIFY(at < circle.size());
    }
}

void TestSimplify::moreBudgetNeverWorsens() {
    const Outline circle = Circle(500, 500, 400, 5000);
    double last = INFINITY;
    // The budget doubles each time and ends at 100; the error must not rise at any of these steps.
    for (int budget : {4, 8, 16, 32, 64, 100}) {
        const double error = SimplifyOutline(circle, budget).error;
        QVERIFY(error <= last);
        last = error;
    }
    QVERIFY(last < 1.5);
}

// A freehand stroke keeps no more points than a one-pixel error needs: a circle of radius 200
// needs about 32 chords for that (fewer than 50 with its pixel steps), not the whole budget.
void TestSimplify::onePixelToleranceStopsEarly() {
    const Outline circle = Circle(300, 300, 200, 2000);
    const SimplifiedOutline loose = SimplifyOutline(circle, 100, 1.0);
    QVERIFY(loose.error <= 1.0);
    QVERIFY2(loose.points.size() < 50, qPrintable(QString::number(loose.points.size())));
    // With one point fewer than loose kept and the same tolerance, the error exceeds 1.0, so loose
    // stopped at the smallest count that meets it.
    QVERIFY(SimplifyOutline(circle, int(loose.points.size()) - 1, 1.0).error > 1.0);
}

QTEST_APPLESS_MAIN(TestSimplify)
#include "tst_simplify.moc"
