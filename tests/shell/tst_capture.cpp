// Capturing a polygon with real pointer events on the picture box of the real main window.
#include <QTest>
#include <QUndoStack>

#include "core/Polygon.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"

using namespace hse;
using hse::test::EditorFixture;

namespace {

// The pixels the layer holds, as a set of points.
QSet<QPair<int, int>> Drawn(const PictureBox* box) {
    // Only pixels inside the box's widget size are scanned, so anything the layer holds outside
    // that size is not counted.
    QSet<QPair<int, int>> out;
    for (int y = 0; y < box->height(); ++y)
        for (int x = 0; x < box->width(); ++x)
            if (box->layer().isSet(x, y))
                out.insert({x, y});
    return out;
}

// Each visit toggles a pixel in the set, so a pixel visited an even number of times by the
// segments is left out; the expected set therefore follows XOR drawing rather than a union of the
// segments.
QSet<QPair<int, int>> Pixels(const QList<QPair<HSPoint, HSPoint>>& segments) {
    QSet<QPair<int, int>> out;
    for (const auto& [a, b] : segments)
        ForEachSegmentPixel(a, b, [&](int x, int y) {
            if (!out.remove({x, y}))
                out.insert({x, y});
        });
    return out;
}

}  // namespace

// Each slot builds its own fixture; each slot ending in `_data` supplies rows that the slot of the
// same name reads with `QFETCH`.
class TestCapture : public QObject {
    Q_OBJECT
private slots:
    void startCreateShowsCaptureState();
    void closingDistance_data();
    void closingDistance();
    void clickNearFirstPointCloses();
    void rightButtonWithOnePointAddsSecond();
    void escapeAfterClosingTwice();
    void escapeWithOnePoint();
    void positionLabel();
    void rubberBandLeavesNoTrace();
    void closedPolygonShowsEveryVertex();
    void warningAtNinetyFivePoints();
    void fullBufferPressClosesAgain();
    void cancelAbandonsPolygon();
    void escapeOnMainWindowDoesNothingWhileOkDisabled();
    void undoKeyTakesBackAPointAsEscapeDoes_data();
    void undoKeyTakesBackAPointAsEscapeDoes();
};

void TestCapture::startCreateShowsCaptureState() {
    EditorFixture e;
    e.blankArea(100, 80);
    e.window().StartCreate();
    QCOMPARE(e.state().CurrentMode, Mode::Create);
    QCOMPARE(e.state().LastPoint, -1);
    QVERIFY(e.state().Drawing);
    // OK is shown but disabled until the polygon has a second point, as
    // `clickNearFirstPointCloses` shows.
    QVERIFY(e.ok()->isVisible() && !e.ok()->isEnabled());
    QVERIFY(e.cancel()->isVisible());
    QCOMPARE(e.label("lblInstruct")->text(),
             QStringLiteral("Press ESC to delete the previous point.\nPress F1 or click on the "
                            "HELP icon for help.\nPress the right mouse button to close the "
                            "polygon."));
    for (const char* l : {"lblPoints", "lblPosition", "lblStart", "lblTitle1", "lblTitle2",
                          "lblTitle3", "lblConnect"})
        QVERIFY2(e.label(l)->isVisible(), l);
    QCOMPARE(e.window().helpTopic(), 130);
    QCOMPARE(e.box()->cursor().shape(), Qt::CrossCursor);
    for (const char* off : {"cmdLoad", "cmdCreate", "cmdOpenFile", "cmdSaveFile"})
        QVERIFY2(!e.button(off)->isEnabled(), off);
    QVERIFY(e.button("cmdHelp")->isEnabled());
}

// The rows bracket the closing radius in straight-line distance: 3.0 and sqrt(2²+2²)≈2.83 close,
// while 3.2 and sqrt(3²+1²)≈3.16 do not. The 3,1 row rules out measuring by the larger offset
// alone, because that measure would be 3 and would close.
void TestCapture::closingDistance_data() {
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<bool>("closes");
    QTest::newRow("3.0 to the right") << 3.0 << 0.0 << true;
    QTest::newRow("3.2 to the right") << 3.2 << 0.0 << false;
    QTest::newRow("diagonal 2,2 (2.83)") << 2.0 << 2.0 << true;
    QTest::newRow("diagonal 3,1 (3.16)") << 3.0 << 1.0 << false;
}

void TestCapture::closingDistance() {
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(bool, closes);
    EditorFixture e;
    e.blankArea(100, 100);
    e.window().StartCreate();
    e.click(10, 10);
    e.click(50, 10);
    e.click(30, 40);
    e.click(10 + dx, 10 + dy);
    // The fourth click gives `LastPoint` 3 either way: as the closing copy of the first point, or
    // as a new fourth vertex.
    QCOMPARE(!e.state().Drawing, closes);
    QCOMPARE(e.state().LastPoint, 3);
    if (closes)
        QCOMPARE(e.state().Pts[3], (HSPoint{10, 10}));
}

void TestCapture::clickNearFirstPointCloses() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.window().StartCreate();
    e.click(10, 10);
    QCOMPARE(e.label("lblStart")->text(), QStringLiteral(" 10, 10"));
    QCOMPARE(e.label("lblPoints")->text(), QStringLiteral("1"));
    QVERIFY(!e.ok()->isEnabled());
    e.click(50, 10);
    QVERIFY(e.ok()->isEnabled());
    e.click(30, 40);
    // (11, 11) lies sqrt(2) from (10, 10), well inside the closing distance.
    e.click(11, 11);
    QCOMPARE(e.state().LastPoint, 3);
    QCOMPARE(e.state().Pts[3], (HSPoint{10, 10}));
    QCOMPARE(e.label("lblConnect")->text(), QStringLiteral("Connected"));
    QCOMPARE(e.label("lblPoints")->text(), QStringLiteral("4"));
    QCOMPARE(e.box()->cursor().shape(), Qt::ArrowCursor);
    // A closed polygon takes no more points.
    e.click(70, 70);
    QCOMPARE(e.state().LastPoint, 3);
}

void TestCapture::rightButtonWithOnePointAddsSecond() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.window().StartCreate();
    e.click(20, 30);
    // With a single point, the right button adds a copy of that point instead of closing, so
    // `Pts[1]` is (20, 30) and not (60, 60).
    e.click(60, 60, Qt::RightButton);
    QCOMPARE(e.state().LastPoint, 1);
    QCOMPARE(e.state().Pts[1], (HSPoint{20, 30}));
    QVERIFY(e.state().Drawing);
    e.click(60, 30);
    // With three points, the right button closes wherever it is pressed, and the stored last point
    // is the first one.
    e.click(80, 80, Qt::RightButton);
    QVERIFY(!e.state().Drawing);
    QCOMPARE(e.state().Pts[e.state().LastPoint], (HSPoint{20, 30}));
}

void TestCapture::escapeAfterClosingTwice() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.window().StartCreate();
    e.drawPolygon({{10, 10}, {50, 10}, {30, 40}});
    QCOMPARE(e.state().LastPoint, 3);
    // On a closed polygon, the first Escape only reopens it and keeps the closing copy:
    // `LastPoint` stays 3. The next Escape removes a point.
    e.key(Qt::Key_Escape);
    QVERIFY(e.state().Drawing);
    QCOMPARE(e.state().LastPoint, 3);
    QCOMPARE(e.label("lblConnect")->text(), QStringLiteral("Unconnected"));
    QCOMPARE(e.label("lblPoints")->text(), QStringLiteral("4"));
    e.key(Qt::Key_Escape);
    QCOMPARE(e.state().LastPoint, 2);
    QCOMPARE(e.label("lblPoints")->text(), QStringLiteral("3"));
    // What is drawn now: the two edges and the rubber band from the last point to the pointer.
    const HSPoint mouse{e.state().MouseX, e.state().MouseY};
    QCOMPARE(Drawn(e.box()),
             Pixels({{{10, 10}, {50, 10}}, {{50, 10}, {30, 40}}, {{30, 40}, mouse}}));
}

void TestCapture::escapeWithOnePoint() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.window().StartCreate();
    e.click(10, 10);
    e.move(40, 40);
    // The move makes a rubber band from (10, 10); after the Escape, every label is emptied and no
    // band pixel may be left.
    e.key(Qt::Key_Escape);
    QCOMPARE(e.state().LastPoint, -1);
    QCOMPARE(e.label("lblPoints")->text(), QString());
    QCOMPARE(e.label("lblPosition")->text(), QString());
    QCOMPARE(e.label("lblStart")->text(), QString());
    QVERIFY(!e.ok()->isEnabled());
    QVERIFY(Drawn(e.box()).isEmpty());
}

void TestCapture::positionLabel() {
    EditorFixture e;
    e.blankArea(200, 100);
    e.window().StartCreate();
    // The position label follows the pointer even before any point is placed.
    e.move(120, 45);
    QCOMPARE(e.label("lblPosition")->text(), QStringLiteral(" 120, 45"));
}

void TestCapture::rubberBandLeavesNoTrace() {
    EditorFixture e;
    e.blankArea(200, 200);
    e.window().StartCreate();
    e.click(100, 100);
    // The positions include corners and a point one pixel from the anchor, so that a band not
    // erased before the next one is drawn would leave pixels behind.
    for (const QPoint& p :
         {QPoint(10, 190), QPoint(190, 5), QPoint(101, 100), QPoint(0, 0), QPoint(150, 120)})
        e.move(p.x(), p.y());
    // Only the band to the last pointer position is left.
    QCOMPARE(Drawn(e.box()), Pixels({{{100, 100}, {150, 120}}}));
    e.key(Qt::Key_Escape);
    QVERIFY(Drawn(e.box()).isEmpty());
}

void TestCapture::closedPolygonShowsEveryVertex() {
    EditorFixture e;
    e.blankArea(120, 120);
    e.window().StartCreate();
    const QList<QPoint> pts = {{10, 10}, {90, 15}, {100, 100}, {40, 60}, {12, 95}};
    e.drawPolygon(pts);
    QVERIFY(!e.state().Drawing);
    for (const QPoint& p : pts)
        QVERIFY2(e.box()->layer().isSet(p.x(), p.y()), qPrintable(QString::number(p.x())));
    // Cancel clears every drawn pixel and keeps the picture.
    e.cancel()->click();
    // Cancel leaves the mode as well, so `CurrentMode` is back to None.
    QVERIFY(Drawn(e.box()).isEmpty());
    QCOMPARE(e.state().CurrentMode, Mode::None);
}

void TestCapture::warningAtNinetyFivePoints() {
    EditorFixture e;
    e.blankArea(400, 400);
    e.window().StartCreate();
    // Queued before the clicks, since the warning box comes up during one of them.
    e.boxes.answers << MsgResult::OK;
    // The clicks zigzag so that no point lands near the first one (10, 20): the third, (16, 20),
    // is already 6 pixels away. x reaches 10+3·95 = 295 within the 400-wide area.
    for (int i = 0; i < 96; ++i)
        e.click(10 + 3 * i, 20 + (i % 2) * 100);
    QCOMPARE(e.state().LastPoint, 95);
    // Only one warning has come up, after the 96th point, when `LastPoint` reached 95.
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(e.boxes.prompts[0].text,
             QStringLiteral("Warning. The Maximum number of points for a hotspot is  100.  You "
                            "currently have defined  95 points."));
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("WARNING!"));
    QCOMPARE(e.boxes.prompts[0].icon, MsgIcon::Exclamation);
    // Redrawn: the edges and the band to the pointer, nothing else.
    QList<QPair<HSPoint, HSPoint>> segments;
    for (int i = 1; i <= 95; ++i)
        segments.append({e.state().Pts[i - 1], e.state().Pts[i]});
    segments.append({e.state().Pts[95], HSPoint{e.state().MouseX, e.state().MouseY}});
    QCOMPARE(Drawn(e.box()), Pixels(segments));
    // The hundredth point can still go anywhere; the press after it closes.
    for (int i = 96; i < 100; ++i)
        e.click(10 + 3 * i, 20 + (i % 2) * 100);
    QCOMPARE(e.state().LastPoint, 99);
    QVERIFY(e.state().Drawing);
    e.click(300, 300);
    QVERIFY(!e.state().Drawing);
    QCOMPARE(e.state().LastPoint, 100);
    QCOMPARE(e.state().Pts[100], e.state().Pts[0]);
}

void TestCapture::fullBufferPressClosesAgain() {
    EditorFixture e;
    e.blankArea(400, 400);
    e.window().StartCreate();
    e.boxes.answers << MsgResult::OK;
    // The 101st click (i = 100) is the press after the hundredth point, which closes the polygon
    // at index 100.
    for (int i = 0; i < 101; ++i)
        e.click(10 + 3 * i, 20 + (i % 2) * 100);
    QCOMPARE(e.state().LastPoint, 100);
    e.key(Qt::Key_Escape);  // reopens with the closing copy at index 100
    QVERIFY(e.state().Drawing);
    // Once reopened from a full buffer, any press closes again and does not add a vertex, so
    // `LastPoint` stays 100.
    e.click(350, 350);
    QCOMPARE(e.state().LastPoint, 100);
    QVERIFY(!e.state().Drawing);
    QCOMPARE(e.label("lblConnect")->text(), QStringLiteral("Connected"));
    QCOMPARE(e.state().Pts[100], e.state().Pts[0]);
    QCOMPARE(e.box()->cursor().shape(), Qt::ArrowCursor);
}

void TestCapture::cancelAbandonsPolygon() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.window().StartCreate();
    e.click(10, 10);
    e.click(50, 50);
    e.cancel()->click();
    QVERIFY(!e.ok()->isVisible());
    QVERIFY(!e.cancel()->isVisible());
    QCOMPARE(e.label("lblInstruct")->text(), QString());
    QVERIFY(!e.label("lblPoints")->isVisible());
    QCOMPARE(e.window().helpTopic(), 10);
    QVERIFY(e.button("cmdCreate")->isEnabled());
    QVERIFY(!e.button("cmdTest")->isEnabled());
    // Cancel adds nothing to the document, although two points had been placed.
    QCOMPARE(e.document().count(), 0);
}

void TestCapture::escapeOnMainWindowDoesNothingWhileOkDisabled() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.window().StartCreate();
    e.click(10, 10);
    QTest::keyClick(&e.window(), Qt::Key_Escape);
    // OK is disabled, so the main window's Escape does nothing; the point stays.
    QCOMPARE(e.state().LastPoint, 0);
    QCOMPARE(e.boxes.prompts.size(), 0);
}

void TestCapture::undoKeyTakesBackAPointAsEscapeDoes_data() {
    QTest::addColumn<bool>("onWindow");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<bool>("closed");
    const QList<QPoint> three{{10, 10}, {50, 10}, {30, 40}};
    for (bool onWindow : {false, true}) {
        const char* where = onWindow ? "main window" : "picture";
        // Each case runs twice, once with Ctrl+Z sent to the picture box and once with it sent to
        // the main window.
        QTest::addRow("%s, one point", where) << onWindow << QList<QPoint>{{10, 10}} << false;
        QTest::addRow("%s, three points", where) << onWindow << three << false;
        QTest::addRow("%s, closed", where) << onWindow << three << true;
    }
}

void TestCapture::undoKeyTakesBackAPointAsEscapeDoes() {
    QFETCH(bool, onWindow);
    QFETCH(QList<QPoint>, points);
    QFETCH(bool, closed);
    // The same capture twice: one taken back with Escape on the picture, one with Ctrl+Z.
    EditorFixture escaped, undone;
    for (EditorFixture* e : {&escaped, &undone}) {
        e->blankArea(100, 100);
        // A hotspot that exists before the capture, so the checks at the end can show that Ctrl+Z
        // during capture leaves the document and its history alone.
        e->document().addHotSpot(hse::test::Square("Kept", 60, 60, 20, 1, 1));
        e->window().StartCreate();
        if (closed) {
            e->drawPolygon(points);
        } else {
            for (const QPoint& p : points)
                e->click(p.x(), p.y());
            // The move gives the open cases a rubber band, so that the drawn pixels are compared
            // along with the points.
            e->move(70, 20);
        }
    }
    // Read after setup, so that any steps later added to the undo stack would show at the end.
    const int steps = undone.document().undoStack()->index();
    // A closed polygon's first Escape opens it again; the last press finds no point left.
    const int presses = int(points.size()) + (closed ? 2 : 1);
    for (int i = 0; i < presses; ++i) {
        escaped.key(Qt::Key_Escape);
        if (onWindow)
            QTest::keyClick(&undone.window(), Qt::Key_Z, Qt::ControlModifier);
        else
            QTest::keyClick(undone.box(), Qt::Key_Z, Qt::ControlModifier);
        // Compared after every press, not only at the end, so the two must agree at each
        // intermediate state.
        QCOMPARE(undone.state().LastPoint, escaped.state().LastPoint);
        QCOMPARE(undone.state().Drawing, escaped.state().Drawing);
        for (const char* l : {"lblPoints", "lblConnect", "lblStart"})
            QCOMPARE(undone.label(l)->text(), escaped.label(l)->text());
        QCOMPARE(undone.ok()->isEnabled(), escaped.ok()->isEnabled());
        QCOMPARE(Drawn(undone.box()), Drawn(escaped.box()));
        QCOMPARE(undone.boxes.prompts.size(), escaped.boxes.prompts.size());
    }
    QCOMPARE(undone.state().LastPoint, -1);
    // The document's history is left alone: the hotspot before the capture stays.
    QCOMPARE(undone.window().mode(), Mode::Create);
    QCOMPARE(undone.document().count(), 1);
    QCOMPARE(undone.document().undoStack()->index(), steps);
}

QTEST_MAIN(TestCapture)
#include "tst_capture.moc"
