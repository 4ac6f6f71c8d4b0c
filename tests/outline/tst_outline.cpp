/*
 * Tests the outline engine returned by BuiltInEngine on pictures drawn in each test, always ARGB32
 * canvases that reach the engine as a PixelsView of their bits, width, height and row stride. The
 * tests cover several features: magic-wand floods into a Selection, combining selections, tracing
 * a selection's outer Boundary, previews, opaque-area detection, colour-label detection, and
 * edge-following paths between two points. Fixed random seeds make the noisy pictures the same on
 * every run.
 */
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>

#include "outline/Outline.h"

using namespace hse;
using namespace hse::outline;

namespace {

const Engine& engine() {
    return BuiltInEngine();
}

PixelsView ViewOf(const QImage& image) {
    return {image.constBits(), image.width(), image.height(), image.bytesPerLine()};
}

QImage Canvas(int w, int h, QColor fill = Qt::white) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// The pixels a flood from `seed` chooses on `image`.
Selection Flood(const QImage& image, HSPoint seed, int tolerance,
                Connectivity connectivity = Connectivity::Four) {
    // Prepares a wand and floods once with Combine::Replace into a fresh Selection, so the result
    // holds only this flood.
    Selection chosen;
    engine()
        .prepareWand(ViewOf(image))
        ->flood(seed, tolerance, connectivity, Combine::Replace, chosen);
    return chosen;
}

bool Chosen(const Selection& s, int x, int y) {
    // Selection bits are row-major, width entries per row, and the index is computed in size_t
    // rather than int.
    return s.bits[std::size_t(y) * std::size_t(s.width) + std::size_t(x)] != 0;
}

}  // namespace

class TestOutline : public QObject {
    Q_OBJECT
private slots:
    void wandRegion_data();
    void wandRegion();
    void wandAddsAndSubtracts();
    void boundaryIgnoresHoles();
    void previewFollowsTheFullPicture();
    void opaqueAreasSkipSpecks();
    void labelRegionsByColour();
    void noisyPictureIsNoLabelImage();
    void edgeFollowingKeepsToTheEdge();
    void edgeFollowingOnSmallPictures_data();
    void edgeFollowingOnSmallPictures();
};

void TestOutline::wandRegion_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("connectivity");
    QTest::addColumn<int>("pixels");

    // A grey ramp, one level a column: the tolerance decides how many columns join.
    QImage ramp = Canvas(64, 8);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 8; ++y)
            ramp.setPixelColor(x, y, QColor(100 + x, 100 + x, 100 + x));
    // Column x has grey level 100 + x, so the seed column 10 is level 110. Tolerance 0 keeps only
    // that level: the 8 pixels of column 10.
    QTest::newRow("tolerance 0 keeps one column") << ramp << 10 << 3 << 0 << 4 << 8;
    // Tolerance 5 admits levels 105..115, which are columns 5..15: 11 columns × 8 rows = 88
    // pixels.
    QTest::newRow("tolerance 5 takes five columns each side") << ramp << 10 << 3 << 5 << 4 << 88;
    // Tolerance 255 admits every level, so all 64 × 8 = 512 pixels are chosen.
    QTest::newRow("tolerance 255 takes the picture") << ramp << 10 << 3 << 255 << 4 << 64 * 8;

    // Two black squares meeting at one corner.
    QImage corner = Canvas(20, 20);
    QPainter p(&corner);
    p.fillRect(2, 2, 5, 5, Qt::black);
    p.fillRect(7, 7, 5, 5, Qt::black);
    p.end();
    // The squares touch only diagonally, at (6, 6) and (7, 7). A four-way flood keeps to the first
    // 5 × 5 = 25 pixels; an eight-way flood steps across to both squares, giving 50.
    QTest::newRow("4-connected stops at a corner") << corner << 3 << 3 << 10 << 4 << 25;
    QTest::newRow("8-connected crosses it") << corner << 3 << 3 << 10 << 8 << 50;

    QImage edge = Canvas(30, 30);
    QPainter e(&edge);
    e.fillRect(0, 0, 10, 30, Qt::red);
    e.end();
    // The red band is 10 × 30 = 300 pixels, seeded on column 0 so the flood runs along the
    // picture's left border.
    QTest::newRow("a region on the picture's edge") << edge << 0 << 15 << 10 << 4 << 300;
    QImage dot = Canvas(9, 9);
    dot.setPixelColor(4, 4, Qt::blue);
    QTest::newRow("one pixel") << dot << 4 << 4 << 10 << 8 << 1;
    // The white around the single blue pixel is 81 − 1 = 80 pixels, and a four-way flood still
    // reaches them all.
    QTest::newRow("everything around it") << dot << 0 << 0 << 10 << 4 << 80;
    // x = 9 is one past the last column of the 9 × 9 picture.
    QTest::newRow("a seed off the picture chooses nothing") << dot << 9 << 0 << 10 << 4 << 0;
}

void TestOutline::wandRegion() {
    QFETCH(QImage, image);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, tolerance);
    QFETCH(int, connectivity);
    QFETCH(int, pixels);
    const Selection chosen = Flood(image, {x, y}, tolerance, Connectivity(connectivity));
    QCOMPARE(int(chosen.count()), pixels);
    if (pixels > 0) {
        // For each non-empty flood, the traced boundary must report exactly the chosen pixel count
        // as its area, and every boundary point must be a chosen pixel.
        const Boundary b = engine().outerBoundary(chosen);
        QVERIFY(!b.points.empty());
        QCOMPARE(int(b.area), pixels);
        for (const HSPoint& pt : b.points)
            QVERIFY(Chosen(chosen, pt.X, pt.Y));
    }
}

void TestOutline::wandAddsAndSubtracts() {
    QImage image = Canvas(40, 20);
    QPainter p(&image);
    p.fillRect(0, 0, 20, 20, Qt::red);
    p.fillRect(5, 5, 5, 5, Qt::green);
    p.end();
    const auto wand = engine().prepareWand(ViewOf(image));
    Selection chosen;
    // Red fills the left 20 × 20 half with a 5 × 5 green square inside it; the right half stays
    // white. The counts go: red alone 400 − 25 = 375, adding green 400, adding the white half 800,
    // subtracting green 775.
    wand->flood({1, 1}, 8, Connectivity::Four, Combine::Replace, chosen);
    QCOMPARE(int(chosen.count()), 400 - 25);
    wand->flood({6, 6}, 8, Connectivity::Four, Combine::Add, chosen);
    QCOMPARE(int(chosen.count()), 400);
    wand->flood({30, 10}, 8, Connectivity::Four, Combine::Add, chosen);
    QCOMPARE(int(chosen.count()), 800);
    wand->flood({6, 6}, 8, Connectivity::Four, Combine::Subtract, chosen);
    QCOMPARE(int(chosen.count()), 775);
    // (7, 7) lies inside the subtracted green square.
    QVERIFY(!Chosen(chosen, 7, 7));
}

void TestOutline::boundaryIgnoresHoles() {
    QImage ring = Canvas(100, 100);
    QPainter p(&ring);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(10, 10, 80, 80);
    p.setBrush(Qt::white);
    p.drawRect(40, 40, 20, 20);
    p.end();
    // The black square spans 10..89 on both axes around a 20 × 20 white hole, so the flood forms a
    // ring. Every boundary point must still lie on the outer square's sides, so the hole adds no
    // points.
    const Selection chosen = Flood(ring, {15, 15}, 10);
    const Boundary b = engine().outerBoundary(chosen);
    const auto [minX, maxX] = std::minmax_element(b.points.begin(), b.points.end(),
                                                  [](HSPoint l, HSPoint r) { return l.X < r.X; });
    QCOMPARE(minX->X, 10);
    QCOMPARE(maxX->X, 89);
    for (const HSPoint& pt : b.points)
        QVERIFY(pt.X == 10 || pt.X == 89 || pt.Y == 10 || pt.Y == 89);
}

void TestOutline::previewFollowsTheFullPicture() {
    QImage image = Canvas(2000, 1000);
    QPainter p(&image);
    p.fillRect(400, 200, 800, 400, Qt::black);
    p.end();
    const auto wand = engine().prepareWand(ViewOf(image));
    // The rectangle is 800 × 400 = 320000 pixels. The preview is checked only loosely: every point
    // within about 10 pixels of the rectangle, and an area within 5% of it, i.e. 16000 pixels.
    const Boundary b = wand->preview({600, 300}, 10, Connectivity::Four, 50000);
    QVERIFY(!b.points.empty());
    for (const HSPoint& pt : b.points) {
        QVERIFY2(pt.X >= 390 && pt.X <= 1210 && pt.Y >= 190 && pt.Y <= 610,
                 qPrintable(QStringLiteral("%1,%2").arg(pt.X).arg(pt.Y)));
    }
    QVERIFY(std::abs(double(b.area) - 800.0 * 400.0) < 0.05 * 800 * 400);
}

void TestOutline::opaqueAreasSkipSpecks() {
    QImage image = Canvas(120, 80, Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0, 255));
    p.drawEllipse(60, 5, 30, 30);  // second in reading order
    p.drawEllipse(5, 10, 20, 20);  // third
    p.drawRect(40, 2, 10, 10);     // first: its top is the highest
    p.setBrush(QColor(0, 0, 200, 255));
    p.drawRect(100, 60, 2, 2);  // a speck of 4 pixels
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRect(0, 50, 90, 25);  // a shadow below the alpha threshold
    p.end();
    // With (128, 10) only the three red shapes come back. Passing 1 instead of 10 adds the 4-pixel
    // speck, and passing 20 instead of 128 lets the alpha-40 shadow in; each change yields 4
    // areas.
    const std::vector<Boundary> areas = engine().opaqueAreas(ViewOf(image), 128, 10);
    QCOMPARE(int(areas.size()), 3);
    // The 10 × 10 square comes first, with 100 pixels, and its first boundary point lies on its
    // top row, y = 2.
    QCOMPARE(int(areas[0].area), 100);
    QCOMPARE(areas[0].points.front().Y, 2);
    QVERIFY(areas[1].points.front().X >= 60);
    QVERIFY(areas[2].points.front().X < 30);
    QCOMPARE(int(engine().opaqueAreas(ViewOf(image), 128, 1).size()), 4);
    QCOMPARE(int(engine().opaqueAreas(ViewOf(image), 20, 10).size()), 4);
}

void TestOutline::labelRegionsByColour() {
    QImage labels = Canvas(60, 40, QColor(0, 0, 0));
    QPainter p(&labels);
    p.fillRect(5, 5, 20, 10, QColor(0x3A, 0x7F, 0x20));
    p.fillRect(40, 5, 10, 10, QColor(0x3A, 0x7F, 0x20));
    p.fillRect(5, 25, 50, 10, QColor(255, 0, 0));
    p.end();
    // Black covers 2400 − 200 − 100 − 500 = 1600 of the 60 × 40 pixels, and the census is expected
    // to list it first.
    const Engine::ColourCensus census = engine().census(ViewOf(labels));
    QVERIFY(census.flat);
    QCOMPARE(census.colours.front().first, 0x000000u);
    // With black as the background, the three blocks are regions in the order checked: red 50 × 10
    // = 500, green 20 × 10 = 200, then the green 10 × 10. The two green blocks stay separate
    // regions of the same colour.
    const Engine::LabelRegions found = engine().labelRegions(ViewOf(labels), 0x000000);
    QVERIFY(found.flat);
    QCOMPARE(int(found.regions.size()), 3);
    QCOMPARE(found.regions[0].rgb, 0xFF0000u);
    QCOMPARE(int(found.regions[0].boundary.area), 500);
    QCOMPARE(found.regions[1].rgb, 0x3A7F20u);
    QCOMPARE(int(found.regions[1].boundary.area), 200);
    QCOMPARE(found.regions[2].rgb, 0x3A7F20u);
    // With red as the background, black becomes a region of its own.
    const Engine::LabelRegions other = engine().labelRegions(ViewOf(labels), 0xFF0000);
    QCOMPARE(int(other.regions.size()), 3);
    QCOMPARE(other.regions[0].rgb, 0x000000u);
}

void TestOutline::noisyPictureIsNoLabelImage() {
    QImage noise = Canvas(100, 100);
    // Seed 7 makes the 10000 random colours the same on each run, and so many distinct colours
    // must make the picture not flat and yield no regions.
    std::mt19937 random(7);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            noise.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
    QVERIFY(!engine().census(ViewOf(noise), 1024).flat);
    const Engine::LabelRegions found = engine().labelRegions(ViewOf(noise), 0, 1024);
    QVERIFY(!found.flat);
    QVERIFY(found.regions.empty());
}

void TestOutline::edgeFollowingKeepsToTheEdge() {
    // A dark rectangle on a light, slightly noisy ground: the path between two of its corners
    // runs along its sides, not straight across the ground.
    QImage image = Canvas(300, 300);
    std::mt19937 random(3);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            // Ground levels 200..219 give mild noise against the rectangle's level of 30.
            const int v = 200 + int(random() % 20);
            image.setPixelColor(x, y, QColor(v, v, v));
        }
    QPainter p(&image);
    p.fillRect(80, 80, 140, 140, QColor(30, 30, 30));
    p.end();
    const auto follower = engine().followEdges(ViewOf(image), 512);
    follower->startAt({80, 80});
    // Between the corners (80, 80) and (219, 219), a straight line takes about 140 steps, while
    // two sides take about 280. More than 200 points, each within 2 pixels of a side, shows the
    // path kept to the edge.
    const std::vector<HSPoint> path = follower->pathTo({219, 219});
    QVERIFY(path.size() > 200);
    QCOMPARE(path.front(), (HSPoint{80, 80}));
    QCOMPARE(path.back(), (HSPoint{219, 219}));
    for (const HSPoint& pt : path) {
        const int fromSide = std::min(
            {std::abs(pt.X - 80), std::abs(pt.X - 219), std::abs(pt.Y - 80), std::abs(pt.Y - 219)});
        QVERIFY2(fromSide <= 2, qPrintable(QStringLiteral("%1,%2").arg(pt.X).arg(pt.Y)));
    }
}

void TestOutline::edgeFollowingOnSmallPictures_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<HSPoint>("start");
    QTest::addColumn<HSPoint>("target");
    QTest::newRow("one pixel") << QSize(1, 1) << HSPoint{0, 0} << HSPoint{0, 0};
    QTest::newRow("one row") << QSize(40, 1) << HSPoint{2, 0} << HSPoint{30, 0};
    QTest::newRow("one column") << QSize(1, 40) << HSPoint{0, 2} << HSPoint{0, 30};
    QTest::newRow("two by two") << QSize(2, 2) << HSPoint{0, 0} << HSPoint{1, 1};
    QTest::newRow("start and target beside the picture")
        << QSize(30, 20) << HSPoint{-5, 40} << HSPoint{50, -3};
}

void TestOutline::edgeFollowingOnSmallPictures() {
    QFETCH(QSize, size);
    QFETCH(HSPoint, start);
    QFETCH(HSPoint, target);
    // Smaller than the window, or a start outside it: a path still comes back, ending at the
    // target.
    const QImage image = Canvas(size.width(), size.height());
    const auto follower = engine().followEdges(ViewOf(image), 512);
    follower->startAt(start);
    const std::vector<HSPoint> path = follower->pathTo(target);
    QVERIFY(!path.empty());
    // The target must be the last point even when it lies outside the picture, as in the last data
    // row.
    QCOMPARE(path.back(), target);
}

QTEST_MAIN(TestOutline)
#include "tst_outline.moc"
