#include <set>
#include <utility>
#include <vector>

#include <QTest>

#include "core/Polygon.h"
#include "editing/EdgeCapture.h"

using namespace hse;

Q_DECLARE_METATYPE(std::vector<hse::HSPoint>)

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of the lines through the points, each covering its start and not its end.
PixelSet LinePixels(const std::vector<HSPoint>& points) {
    PixelSet out;
    for (std::size_t i = 1; i < points.size(); ++i)
        ForEachSegmentPixel(points[i - 1], points[i], [&](int x, int y) { out.insert({x, y}); });
    return out;
}

}  // namespace

// The traced courses are drawn as the lines of their runs: a course of thousands of pixels is a
// few dozen lines, and those lines must cover exactly the course's pixels, or a path erased by
// drawing it again would leave pixels behind.
class TestEdgeCapture : public QObject {
    Q_OBJECT
private slots:
    void runsCoverTheCourse_data();
    void runsCoverTheCourse();
};

void TestEdgeCapture::runsCoverTheCourse_data() {
    QTest::addColumn<std::vector<HSPoint>>("course");
    QTest::addColumn<int>("runs");
    QTest::newRow("one point") << std::vector<HSPoint>{{5, 5}} << 1;
    QTest::newRow("a row") << std::vector<HSPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 0}} << 2;
    QTest::newRow("a diagonal, then a column")
        << std::vector<HSPoint>{{0, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}} << 3;
    QTest::newRow("a staircase") << std::vector<HSPoint>{{0, 0}, {1, 0}, {1, 1},
                                                         {2, 1}, {2, 2}, {3, 2}}
                                 << 6;
    QTest::newRow("a repeated pixel")
        << std::vector<HSPoint>{{0, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 0}} << 2;
    // Long equal steps are not merged: the line over two of them need not pass their pixels.
    QTest::newRow("straight joins beside the window")
        << std::vector<HSPoint>{{0, 0}, {1, 0}, {8, 3}, {15, 6}, {16, 6}} << 5;
    QTest::newRow("a turn back") << std::vector<HSPoint>{{0, 0}, {1, 0}, {2, 0},
                                                         {2, 1}, {1, 1}, {0, 1}}
                                 << 4;
}

void TestEdgeCapture::runsCoverTheCourse() {
    QFETCH(std::vector<HSPoint>, course);
    QFETCH(int, runs);
    const std::vector<HSPoint> vertices = EdgeCapture::Runs(course);
    QCOMPARE(int(vertices.size()), runs);
    QCOMPARE(vertices.front(), course.front());
    QCOMPARE(vertices.back(), course.back());
    QCOMPARE(LinePixels(vertices), LinePixels(course));
}

QTEST_MAIN(TestEdgeCapture)
#include "tst_edgecapture.moc"
