/*
 * Checks how ViewTransform maps between widget positions, scrolled by a content offset, and
 * picture pixels at a zoom of num/den screen pixels per picture pixel. The rows show widgetToPixel
 * taking (widget + offset) / factor, rounding down and clamping into the picture. pixelToWidget,
 * the rectangle mappings and overlayPoint go the other way. The static ladder of levels, nextLevel
 * and fitLevel choose zoom levels. zoomAt changes the zoom and moves the offset so the picture
 * point under the pointer stays put. Every transform here is built by View, which sets picture
 * size, zoom and offset.
 */
#include <cmath>

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QTest>

#include "editing/ViewTransform.h"

using namespace hse;

Q_DECLARE_METATYPE(hse::Zoom)

namespace {

// Builds a transform for a 100 x 80 picture unless told otherwise. The offset is the scroll
// position in content pixels, added to a widget position before dividing by the factor.
ViewTransform View(Zoom zoom, QPoint offset = {}, QSize picture = {100, 80}) {
    ViewTransform v;
    v.setPictureSize(picture);
    v.setZoom(zoom);
    v.setOffset(offset);
    return v;
}

// Gives data-row names: "8" for a whole level, "3/2" or "1/16" otherwise.
QString Name(Zoom z) {
    return z.den == 1 ? QString::number(z.num) : QStringLiteral("%1/%2").arg(z.num).arg(z.den);
}

}  // namespace

class TestViewTransform : public QObject {
    Q_OBJECT
private slots:
    void widgetToPixel_data();
    void widgetToPixel();
    void everyLevelMapsConsistently_data();
    void everyLevelMapsConsistently();
    void ladder();
    void fitLevel_data();
    void fitLevel();
    void zoomAtKeepsThePointUnderThePointer_data();
    void zoomAtKeepsThePointUnderThePointer();
    void offsetsAndRectangles();
};

// Each row names the pixel a widget point falls in, clamped to 0..99 and 0..79.
void TestViewTransform::widgetToPixel_data() {
    QTest::addColumn<Zoom>("zoom");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPointF>("widget");
    QTest::addColumn<QPoint>("pixel");
    // Picture 100 x 80 pixels.
    QTest::newRow("1x") << Zoom{1, 1} << QPoint() << QPointF(37, 5) << QPoint(37, 5);
    QTest::newRow("1x last pixel")
        << Zoom{1, 1} << QPoint() << QPointF(99.9, 79.9) << QPoint(99, 79);
    QTest::newRow("1x clamp right and below")
        << Zoom{1, 1} << QPoint() << QPointF(100, 80) << QPoint(99, 79);
    QTest::newRow("1x clamp left and above")
        << Zoom{1, 1} << QPoint() << QPointF(-0.5, -7) << QPoint(0, 0);
    // At 2x each pixel covers two screen pixels, so 1.99 is still pixel 0 and 2 starts pixel 1.
    QTest::newRow("2x first block") << Zoom{2, 1} << QPoint() << QPointF(1.99, 1) << QPoint(0, 0);
    QTest::newRow("2x second block") << Zoom{2, 1} << QPoint() << QPointF(2, 3) << QPoint(1, 1);
    // At 3/2 a pixel spans 1.5 screen pixels, so 1.49 / 1.5 stays below 1 while 1.5 / 1.5 is
    // exactly pixel 1.
    QTest::newRow("3/2 below the half-pixel edge")
        << Zoom{3, 2} << QPoint() << QPointF(1.49, 1) << QPoint(0, 0);
    QTest::newRow("3/2 on the half-pixel edge")
        << Zoom{3, 2} << QPoint() << QPointF(1.5, 2) << QPoint(1, 1);
    QTest::newRow("3/2 third pixel") << Zoom{3, 2} << QPoint() << QPointF(3, 4.4) << QPoint(2, 2);
    QTest::newRow("2/3 below the edge")
        << Zoom{2, 3} << QPoint() << QPointF(0.66, 0) << QPoint(0, 0);
    // 0.67 / (2/3) = 1.005 reaches pixel 1, while the row above's 0.66 gives 0.99 and stays in
    // pixel 0. y = 2 gives exactly 3.
    QTest::newRow("2/3 past the edge")
        << Zoom{2, 3} << QPoint() << QPointF(0.67, 2) << QPoint(1, 3);
    QTest::newRow("1/16") << Zoom{1, 16} << QPoint() << QPointF(2, 0.5) << QPoint(32, 8);
    // At 1/16, widget 7 reaches pixel 112 and widget 5 reaches pixel 80, both past the picture, so
    // they clamp to 99 and 79.
    QTest::newRow("1/16 clamp") << Zoom{1, 16} << QPoint() << QPointF(7, 5) << QPoint(99, 79);
    QTest::newRow("32x within the first pixel")
        << Zoom{32, 1} << QPoint() << QPointF(31.9, 31) << QPoint(0, 0);
    QTest::newRow("32x next pixel") << Zoom{32, 1} << QPoint() << QPointF(32, 64) << QPoint(1, 2);
    QTest::newRow("32x clamp at the border")
        << Zoom{32, 1} << QPoint() << QPointF(3200, 2560) << QPoint(99, 79);
    // The content position is (0 + 80, 7 + 16) = (80, 23). Divided by 8 that is (10, 2.875),
    // rounded down to (10, 2).
    QTest::newRow("8x scrolled") << Zoom{8, 1} << QPoint(80, 16) << QPointF(0, 7) << QPoint(10, 2);
    QTest::newRow("8x scrolled, last screen pixel of a block")
        << Zoom{8, 1} << QPoint(80, 16) << QPointF(7, 8) << QPoint(10, 3);
    // (1 + 5, 1 + 2) = (6, 3), and at 1/4 each screen pixel covers four pixels, giving (24, 12).
    QTest::newRow("1/4 scrolled") << Zoom{1, 4} << QPoint(5, 2) << QPointF(1, 1) << QPoint(24, 12);
}

void TestViewTransform::widgetToPixel() {
    QFETCH(Zoom, zoom);
    QFETCH(QPoint, offset);
    QFETCH(QPointF, widget);
    QFETCH(QPoint, pixel);
    QCOMPARE(View(zoom, offset).widgetToPixel(widget), pixel);
}

// One row per ladder level, named by Name.
void TestViewTransform::everyLevelMapsConsistently_data() {
    QTest::addColumn<Zoom>("zoom");
    for (const Zoom& z : ViewTransform::levels())
        QTest::newRow(qPrintable(Name(z))) << z;
}

// Uses a 50 x 7 picture scrolled 3 right, so widget x is the content column minus 3. The content
// is ceil(50 * factor) wide: 34 columns at 2/3 and 4 at 1/16.
void TestViewTransform::everyLevelMapsConsistently() {
    QFETCH(Zoom, zoom);
    const ViewTransform v = View(zoom, QPoint(3, 0), QSize(50, 7));
    const QSize content = v.contentSize();
    QCOMPARE(content.width(), int(std::ceil(50 * zoom.factor())));
    // Every content column shows a pixel, and the pixel's screen place holds the column.
    for (int c = 0; c < content.width(); ++c) {
        const QPoint p = v.widgetToPixel(QPointF(c - 3, 0));
        QVERIFY(p.x() >= 0 && p.x() < 50);
        // Below 1x at 2/3 a screen pixel can start inside a picture pixel that lies mostly in
        // the screen pixel before it.
        if (zoom.num >= zoom.den || zoom.num == 1)
            QVERIFY2(v.pixelToWidget(p).contains(QPoint(c - 3, 0)), qPrintable(QString::number(c)));
        else
            QVERIFY(std::abs(v.pixelToWidget(p).left() - (c - 3)) <= 1);
    }
    // The blocks of consecutive pixels follow each other without a gap (above 1x), and the
    // overlay point of each pixel lies in the screen pixels that show it.
    int expectedLeft = -3;
    for (int x = 0; x < 50; ++x) {
        const QRect block = v.pixelToWidget(QPoint(x, 0));
        // From 1x up, each block starts where the previous one ended, and its top-left screen
        // pixel maps back to the same picture pixel. The walk starts at -3, which is content
        // column 0 less the offset.
        if (zoom.num >= zoom.den) {
            QCOMPARE(block.left(), expectedLeft);
            expectedLeft = block.right() + 1;
            QCOMPARE(v.widgetToPixel(QPointF(block.topLeft())), QPoint(x, 0));
        }
        // overlayPoint is in content coordinates, so the widget block is moved by the offset
        // before the check.
        const HSPoint o = v.overlayPoint({x, 0});
        QVERIFY(block.translated(v.offset()).contains(QPoint(o.X, o.Y)));
        // The pointer over that screen pixel is at the pixel, within half a screen pixel.
        const QPointF at = v.widgetToPicture(QPointF(o.X - 3, o.Y));
        if (zoom.num >= zoom.den)
            QVERIFY2(std::abs(at.x() - x) <= 0.5 / zoom.factor() + 1e-9,
                     qPrintable(QString::number(at.x())));
    }
    // After the last pixel the blocks have covered the whole content width, leaving no gap at the
    // right edge.
    if (zoom.num >= zoom.den)
        QCOMPARE(expectedLeft, content.width() - 3);
}

// The ladder rises strictly from 1/16 to 32. nextLevel steps one level either way and stays put at
// either end. From a zoom that is not on the ladder, such as 5, it goes to the nearest level on
// the chosen side.
void TestViewTransform::ladder() {
    const auto& levels = ViewTransform::levels();
    QCOMPARE(levels.front().factor(), 1.0 / 16);
    QCOMPARE(levels.back().factor(), 32.0);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        QVERIFY(levels[i - 1] < levels[i]);
        QCOMPARE(ViewTransform::nextLevel(levels[i - 1], ZoomStep::In), levels[i]);
        QCOMPARE(ViewTransform::nextLevel(levels[i], ZoomStep::Out), levels[i - 1]);
    }
    QCOMPARE(ViewTransform::nextLevel(levels.back(), ZoomStep::In), levels.back());
    QCOMPARE(ViewTransform::nextLevel(levels.front(), ZoomStep::Out), levels.front());
    // From between two levels, the next one each way.
    QCOMPARE(ViewTransform::nextLevel(Zoom{5, 1}, ZoomStep::In), (Zoom{6, 1}));
    QCOMPARE(ViewTransform::nextLevel(Zoom{5, 1}, ZoomStep::Out), (Zoom{4, 1}));
}

// The picture fits the viewport at each expected level. 801 wide no longer fits 800 at 1x, but at
// 2/3 it is 534 x 400. 6000 x 4000 at 1/4 is 1500 x 1000, one pixel too high for 999, while at 1/6
// it is 1000 x 667. The last two rows show the ends of the ladder: 32 for a 2 x 2 picture, and
// 1/16 even though 32767 / 16 is still wider than 100.
void TestViewTransform::fitLevel_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("viewport");
    QTest::addColumn<Zoom>("zoom");
    QTest::newRow("fits at 1x exactly") << QSize(800, 600) << QSize(800, 600) << Zoom{1, 1};
    QTest::newRow("one pixel too wide") << QSize(801, 600) << QSize(800, 600) << Zoom{2, 3};
    QTest::newRow("large photo") << QSize(6000, 4000) << QSize(1600, 1000) << Zoom{1, 4};
    QTest::newRow("large photo, a little less room")
        << QSize(6000, 4000) << QSize(1600, 999) << Zoom{1, 6};
    QTest::newRow("small picture is enlarged") << QSize(50, 50) << QSize(1600, 1000) << Zoom{16, 1};
    QTest::newRow("tiny picture: 32x at most") << QSize(2, 2) << QSize(1600, 1000) << Zoom{32, 1};
    QTest::newRow("huge picture: 1/16 at least")
        << QSize(32767, 32767) << QSize(100, 100) << Zoom{1, 16};
}

void TestViewTransform::fitLevel() {
    QFETCH(QSize, picture);
    QFETCH(QSize, viewport);
    QFETCH(Zoom, zoom);
    QCOMPARE(ViewTransform::fitLevel(picture, viewport), zoom);
}

void TestViewTransform::zoomAtKeepsThePointUnderThePointer_data() {
    QTest::addColumn<Zoom>("from");
    QTest::addColumn<Zoom>("to");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPointF>("anchor");
    QTest::newRow("1x to 2x") << Zoom{1, 1} << Zoom{2, 1} << QPoint() << QPointF(40, 30);
    QTest::newRow("8x to 12x, scrolled")
        << Zoom{8, 1} << Zoom{12, 1} << QPoint(200, 96) << QPointF(300, 17);
    QTest::newRow("1x to 2/3") << Zoom{1, 1} << Zoom{2, 3} << QPoint(10, 10) << QPointF(70, 50);
    QTest::newRow("1/16 to 32x") << Zoom{1, 16} << Zoom{32, 1} << QPoint() << QPointF(3, 2);
}

// Only x is checked. before and after are the picture column under the anchor, (anchor + offset) /
// factor. zoomAt returns the offset it set, and since offsets are whole screen pixels, the column
// may shift by up to half a screen pixel, which is 0.5 / factor in picture units.
void TestViewTransform::zoomAtKeepsThePointUnderThePointer() {
    QFETCH(Zoom, from);
    QFETCH(Zoom, to);
    QFETCH(QPoint, offset);
    QFETCH(QPointF, anchor);
    ViewTransform v = View(from, offset);
    const double before = (anchor.x() + offset.x()) / from.factor();
    const QPoint newOffset = v.zoomAt(to, anchor);
    QCOMPARE(v.zoom(), to);
    QCOMPARE(v.offset(), newOffset);
    const double after = (anchor.x() + newOffset.x()) / to.factor();
    // Within the rounding of the offset to whole screen pixels.
    QVERIFY2(std::abs(after - before) <= 0.5 / to.factor() + 1e-9,
             qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
}

// At 8x the 100 x 80 picture takes 800 x 640 screen pixels. clampedOffset keeps the offset within
// 0..content - viewport, so y 900 becomes 640 - 200 = 440 and x -5 becomes 0. A viewport larger
// than the content forces (0, 0).
void TestViewTransform::offsetsAndRectangles() {
    ViewTransform v = View(Zoom{8, 1}, QPoint(), QSize(100, 80));
    QCOMPARE(v.contentSize(), QSize(800, 640));
    QCOMPARE(v.clampedOffset(QPoint(-5, 900), QSize(300, 200)), QPoint(0, 440));
    QCOMPARE(v.clampedOffset(QPoint(50, 50), QSize(1000, 1000)), QPoint(0, 0));
    v.setOffset(QPoint(16, 8));
    // With offset (16, 8), picture rect (2, 1, 3, 2) starts at 2 * 8 - 16 = 0 and 1 * 8 - 8 = 0
    // and spans 24 x 16. The inverse maps it back, and a huge widget rect is cut down to the
    // picture's 100 x 80.
    QCOMPARE(v.pictureRectToWidget(QRect(2, 1, 3, 2)), QRect(0, 0, 24, 16));
    QCOMPARE(v.widgetRectToPicture(QRect(0, 0, 24, 16)), QRect(2, 1, 3, 2));
    QCOMPARE(v.widgetRectToPicture(QRect(-100, -100, 10000, 10000)), QRect(0, 0, 100, 80));
    v.setZoom(Zoom{1, 4});
    v.setOffset(QPoint());
    // At 1/4 the content is ceil(100 / 4) by ceil(80 / 4), and one screen pixel covers a 4 x 4
    // block of pixels. So widget rect (1, 1, 2, 1) is picture rect (4, 4, 8, 4), and pixel (7, 3)
    // is drawn at screen pixel (1, 0).
    QCOMPARE(v.contentSize(), QSize(25, 20));
    QCOMPARE(v.widgetRectToPicture(QRect(1, 1, 2, 1)), QRect(4, 4, 8, 4));
    QCOMPARE(v.pictureRectToWidget(QRect(4, 4, 8, 4)), QRect(1, 1, 2, 1));
    QCOMPARE(v.overlayPoint({7, 3}), (HSPoint{1, 0}));
    // The pointer's position in pixel-centre units, for handle and snap distances.
    v.setZoom(Zoom{8, 1});
    v.setOffset(QPoint(16, 8));
    // Widget (19, 0) is content (35, 8): the fourth screen pixel of pixel (4, 1)'s block.
    QCOMPARE(v.widgetToPicture(QPointF(19.7, 0)), QPointF(35.5 / 8 - 0.5, 8.5 / 8 - 0.5));
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestViewTransform)
#include "tst_viewtransform.moc"
