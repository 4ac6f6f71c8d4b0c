// Zoom and pan of the picture window, and the hover outline of a test, with real events on the
// real main window: what the user sees and what is saved stay in picture pixels.
#include <QCursor>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "core/AnsiText.h"
#include "core/HotSpotFile.h"
#include "core/HotSpotTable.h"
#include "shell/SizeDialog.h"
#include "shell/StatusStrip.h"
#include "shell/ZoomBox.h"
#include "support/EditorFixture.h"

using namespace hse;
using hse::test::Changed;
using hse::test::EditorFixture;
using hse::test::Painted;

namespace {

// Builds a purely vertical wheel event with no button and no scroll phase, and delivers it to the
// box at once with sendEvent, so the zoom or scroll it causes has already happened when this
// returns. A delta of 120 is one wheel notch away from the user; -120 is one notch towards the
// user.
void Wheel(PictureBox* box, QPointF at, int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &event);
}

// A blank area of this size, through Load Image, No and the size dialog (sure of large sizes).
void BlankArea(EditorFixture& e, QSize size) {
    // Two queued answers for the two message boxes: No for the first and Yes for the second, the
    // same pair that actualSizeAndFit labels "no picture; sure about the size".
    e.boxes.answers << MsgResult::No << MsgResult::Yes;
    e.window().LoadImageCommand();
    e.window().sizeDialog()->heightEdit()->setText(QString::number(size.height()));
    e.window().sizeDialog()->widthEdit()->setText(QString::number(size.width()));
    e.window().sizeDialog()->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // Clears any answer the dialogs did not use, so that it cannot answer a later prompt in the
    // same test.
    e.boxes.answers.clear();
}

// The picture window on one axis of the workspace: centred when it is smaller; otherwise
// covering it (at its start, or scrolled by the workspace at actual size), and the picture can
// be scrolled (by the window's own bar when zoomed, the workspace's at actual size).
QString Misplaced(int place, int length, int room, bool scrollable) {
    // The window fits on this axis. For example, a length of 300 in a room of 1000 gives a centre
    // of 350, and any place from 349 to 351 passes. The one pixel of slack allows for the integer
    // halving.
    if (length <= room) {
        const int centre = (room - length) / 2;
        if (qAbs(place - centre) > 1)
            return QStringLiteral("at %1, not centred at %2 (%3 of %4)")
                .arg(place)
                .arg(centre)
                .arg(length)
                .arg(room);
        return QString();
    }
    // The window is larger than the room. It must start at or before 0 and end at or past the
    // room's far edge. For example, place -200 with length 2400 in a room of 1400 ends at 2200, so
    // it covers the room.
    if (place > 0 || place + length < room)
        return QStringLiteral("at %1 though %2 does not fit %3").arg(place).arg(length).arg(room);
    if (!scrollable)
        return QStringLiteral("%1 does not fit %2 and does not scroll").arg(length).arg(room);
    // An empty string means this axis is placed correctly. The caller joins the two axes' messages
    // only on failure.
    return QString();
}

}  // namespace

// Qt Test runs each private slot as a test, and runs a slot that ends in _data first as its data
// table. Most tests drive the main window through its menu actions and real events, then read the
// results back from the picture box, the status strip or the saved file.
class TestZoom : public QObject {
    Q_OBJECT
private slots:
    void wheelZoomKeepsPointUnderPointer_data();
    void wheelZoomKeepsPointUnderPointer();
    void clickLandsOnPicturePixel_data();
    void clickLandsOnPicturePixel();
    void rubberBandOneScreenPixelWideAt8x();
    void actualSizeAndFit();
    void pictureWindowCentredOrScrollable_data();
    void pictureWindowCentredOrScrollable();
    void zoomItemsKeepTheMiddleOfTheView();
    void hoverOutlinesAndNamesHotSpot();
    void hoverEndsWhenPointerLeavesPicture();
    void zoomTextNamesALevel_data();
    void zoomTextNamesALevel();
    void zoomBoxFollowsAndLeadsTheWindow();
    void pointerPixelInEveryMode();
    void actualSizeKeepsThePointUnderThePointer_data();
    void actualSizeKeepsThePointUnderThePointer();
    void actualSizeKeepsTheMiddleOfTheView();
    void largePictureOpensFitted_data();
    void largePictureOpensFitted();
    void fitOptionKeptAcrossARestart();
};

void TestZoom::wheelZoomKeepsPointUnderPointer_data() {
    // The anchor is a point in the box's own pixels, taken while the 400 x 300 area is shown at
    // 1x.
    QTest::addColumn<QPointF>("anchor");
    QTest::newRow("middle") << QPointF(200, 150);
    // Near the corners the window grows past the workspace's edge, and is made smaller there.
    QTest::newRow("top left") << QPointF(40, 40);
    QTest::newRow("bottom right") << QPointF(360, 250);
    QTest::newRow("top right") << QPointF(360, 40);
}

void TestZoom::wheelZoomKeepsPointUnderPointer() {
    QFETCH(QPointF, anchor);
    EditorFixture e;
    e.blankArea(400, 300);
    PictureBox* box = e.box();
    // The pointer's screen position is fixed once. The box can move and resize as it zooms, so
    // each step maps this screen point back into the box.
    const QPoint screen = box->mapToGlobal(anchor.toPoint());
    // The picture pixel under the anchor is captured before any zooming. After every step it must
    // still lie under the same screen point.
    const QPointF picture = box->toPicture(anchor);
    // Five Ctrl+wheel notches toward larger sizes. The comparison after the loop names the levels
    // passed: 1.5, 2, 3, 4 and 6.
    for (int step = 0; step < 5; ++step) {
        const QPointF local = box->mapFromGlobal(screen);
        Wheel(box, local, 120, Qt::ControlModifier);
        // The picture point stays under the pointer, to within one screen pixel.
        const QPointF now = box->mapFromGlobal(screen);
        const QPointF shown = box->toWidget(picture);
        // The check allows one screen pixel on each axis, because widget coordinates are whole
        // pixels while the picture point is fractional.
        QVERIFY2(qAbs(shown.x() - now.x()) <= 1.0 && qAbs(shown.y() - now.y()) <= 1.0,
                 qPrintable(QStringLiteral("zoom %1: %2,%3 vs %4,%5")
                                .arg(box->zoomFactor())
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(now.x())
                                .arg(now.y())));
    }
    QCOMPARE(box->zoomFactor(), 6.0);  // 1.5, 2, 3, 4, 6
    // The box never grows to the zoomed picture: at most the workspace's size.
    const QSize workspace = e.window().workspace()->viewport()->size();
    QVERIFY(box->width() <= workspace.width() && box->height() <= workspace.height());
    // A wheel without Ctrl scrolls instead.
    const QPoint before = box->view().offset();
    Wheel(box, QPointF(10, 10), -120, Qt::NoModifier);
    QVERIFY(box->view().offset().y() > before.y());
    QCOMPARE(box->zoomFactor(), 6.0);
    // With Ctrl, the same turn steps down one level, from 6 to 4.
    Wheel(box, QPointF(10, 10), -120, Qt::ControlModifier);
    QCOMPARE(box->zoomFactor(), 4.0);
}

void TestZoom::clickLandsOnPicturePixel_data() {
    QTest::addColumn<int>("in");  // Zoom In steps from 1x (negative: Zoom Out)
    // num and den are the zoom that is expected as a fraction. Four Zoom In steps reach 4/1, and
    // two Zoom Out steps reach 1/2.
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("den");
    QTest::newRow("4x") << 4 << 4 << 1;
    QTest::newRow("1/2x") << -2 << 1 << 2;
}

void TestZoom::clickLandsOnPicturePixel() {
    QFETCH(int, in);
    QFETCH(int, num);
    QFETCH(int, den);
    EditorFixture e;
    e.blankArea(600, 400);
    for (int i = 0; i < qAbs(in); ++i)
        e.action(in > 0 ? "mnuZoomIn" : "mnuZoomOut")->trigger();
    PictureBox* box = e.box();
    QCOMPARE(box->view().zoom(), (Zoom{num, den}));
    // Scrolled a little, where the picture is larger than the window.
    if (auto* bar = e.find<QScrollBar>("hsbPicture"); bar->isVisible())
        bar->setValue(37);
    if (auto* bar = e.find<QScrollBar>("vsbPicture"); bar->isVisible())
        bar->setValue(21);
    const QPoint offset = box->view().offset();
    QVERIFY(num == 1 || offset == QPoint(37, 21));
    // The widget pixel that shows picture pixel p: its first screen column, plus one inside a
    // block above 1x.
    auto at = [&](QPoint p) {
        // Integer arithmetic, evaluated left to right. At 4x with offset (37, 21), pixel (34, 18)
        // gives x = 136 - 37 + 2 = 101 and y = 72 - 21 + 3 = 54. The +2 and +3 land inside the
        // four-pixel block, away from its edge. At 1/2x there is no nudge, and 34 * 1 / 2 gives
        // 17.
        return QPointF(p.x() * num / den - offset.x() + (num > 1 ? 2 : 0),
                       p.y() * num / den - offset.y() + (num > 1 ? 3 : 0));
    };
    const QList<QPoint> points{{20, 10}, {60, 12}, {58, 50}, {22, 48}};
    e.window().StartCreate();
    e.move(at(QPoint(34, 18)).x(), at(QPoint(34, 18)).y());
    // The position label formats the picture pixel with a leading space. Showing 34, 18 proves the
    // pointer was mapped back through the zoom and the scroll.
    QCOMPARE(e.label("lblPosition")->text(), QStringLiteral(" 34, 18"));
    QList<QPoint> clicks;
    for (const QPoint& p : points)
        clicks << at(p).toPoint();
    // The handler is queued before the polygon is drawn. Closing the polygon opens a modal dialog
    // that would otherwise block. The handler names the hotspot Door, gives it priority 1 and
    // accepts.
    hse::test::OnNextModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(QStringLiteral("Door"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtPriority"))->setText(QStringLiteral("1"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    e.drawPolygon(clicks);
    // The start label shows the first vertex in picture pixels, not in screen pixels.
    QCOMPARE(e.label("lblStart")->text(), QStringLiteral(" 20, 10"));
    e.ok()->click();
    QCOMPARE(e.document().hotSpots().size(), std::size_t(1));
    const HotSpotType& h = e.document().hotSpot(0);
    for (int i = 0; i < points.size(); ++i)
        QCOMPARE(QPoint(h.Points[i].X, h.Points[i].Y), points[i]);

    // The hit test takes the pixel under the click.
    e.window().StartTest();
    // Picture pixel (40, 30) lies inside the quadrilateral, whose x runs from 20 to 60. Pixel (19,
    // 30) lies left of every vertex, so the hit test there reports None.
    e.click(at(QPoint(40, 30)).x(), at(QPoint(40, 30)).y());
    QCOMPARE(e.window().statusStrip()->hotSpotName()->text().trimmed(), QStringLiteral("Door"));
    e.click(at(QPoint(19, 30)).x(), at(QPoint(19, 30)).y());
    QCOMPARE(e.window().statusStrip()->hotSpotName()->text(), QStringLiteral("None"));
    // Test mode is left before saving, so the save runs from the plain mode.
    e.window().setMode(Mode::None);

    // Saved in picture pixels, whatever the zoom.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zoomed.hsp"));
    // The queued path answers the Save As file dialog.
    e.files.answers << path;
    QVERIFY(e.window().SaveFileAs());
    HotSpotDocument read;
    // A return of 0 from ReadHotSpotFile is treated here as success.
    QCOMPARE(ReadHotSpotFile(read, path.toStdString()), 0);
    QCOMPARE(read.HotSpots.size(), std::size_t(1));
    for (int i = 0; i < points.size(); ++i)
        QCOMPARE(QPoint(read.HotSpots[0].Points[i].X, read.HotSpots[0].Points[i].Y), points[i]);
}

void TestZoom::rubberBandOneScreenPixelWideAt8x() {
    EditorFixture e;
    e.blankArea(100, 80);
    for (int i = 0; i < 6; ++i)  // 1.5, 2, 3, 4, 6, 8
        e.action("mnuZoomIn")->trigger();
    PictureBox* box = e.box();
    QCOMPARE(box->zoomFactor(), 8.0);
    // With the offset at zero, picture pixel p covers widget pixels p*8 to p*8+7 on each axis.
    box->setOffset(QPoint(0, 0));
    // The snapshot is taken before drawing. Changed then lists only the pixels that the band
    // overlay adds.
    const QImage plain = Painted(box);
    e.window().StartCreate();
    // From pixel (2, 3) to pixel (12, 3) and then to (12, 9): a horizontal and a vertical band.
    e.click(2 * 8 + 1, 3 * 8 + 6);
    e.move(12 * 8 + 7, 3 * 8);
    QCoreApplication::processEvents();
    // Every changed pixel sits on row 27, the middle of row 3's block. The count of 80 is 10 pixel
    // blocks of 8 columns each, which means the band is one screen pixel thick.
    QList<QPoint> band = Changed(box, plain);
    QVERIFY(!band.isEmpty());
    for (const QPoint& p : band)
        QCOMPARE(p.y(), 3 * 8 + 3);  // one row: the middle of the pixel's block
    QCOMPARE(band.size(), 10 * 8);
    // Moving to pixel (2, 9) without a click replaces the band. Every changed pixel is then in
    // column 19, so the horizontal band is gone, and the count of 48 is 6 blocks of 8 rows.
    e.move(2 * 8 + 3, 9 * 8 + 7);
    QCoreApplication::processEvents();
    band = Changed(box, plain);
    for (const QPoint& p : band)
        QCOMPARE(p.x(), 2 * 8 + 3);
    QCOMPARE(band.size(), 6 * 8);
}

void TestZoom::actualSizeAndFit() {
    EditorFixture e;
    // The area is 3000 x 2500, large enough to need scrolling at 1x. This is the same dialog
    // sequence that BlankArea uses.
    e.boxes.answers << MsgResult::No << MsgResult::Yes;  // no picture; sure about the size
    e.window().LoadImageCommand();
    e.window().sizeDialog()->heightEdit()->setText(QStringLiteral("2500"));
    e.window().sizeDialog()->widthEdit()->setText(QStringLiteral("3000"));
    e.window().sizeDialog()->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    QVERIFY(e.box() && e.box()->isVisible());
    PictureWindow* window = e.window().pictureWindow();
    e.action("mnuFitToWindow")->trigger();
    PictureBox* box = e.box();
    const QSize workspace = e.window().workspace()->viewport()->size();
    QVERIFY(box->zoomFactor() < 1.0);
    // The whole picture shows, with no scroll bars, inside the workspace.
    QCOMPARE(box->size(), box->view().contentSize());
    QVERIFY(!e.find<QScrollBar>("hsbPicture")->isVisible());
    QVERIFY(window->width() <= workspace.width() && window->height() <= workspace.height());
    // The fit level is recomputed from the window's inner widget, enlarged where needed to the
    // box's size. It must match the zoom in use.
    QCOMPARE(box->view().zoom(),
             ViewTransform::fitLevel(QSize(3000, 2500),
                                     window->widget()->size().expandedTo(box->size())));
    QCOMPARE(e.action("mnuActualSize")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    QCOMPARE(e.action("mnuZoomIn")->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                  QKeySequence(Qt::CTRL | Qt::Key_Equal)}));
    QCOMPARE(e.action("mnuZoomOut")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    e.action("mnuActualSize")->trigger();
    QCOMPARE(box->zoomFactor(), 1.0);
    // At actual size the window holds the whole picture again, as when it was fitted.
    QCOMPARE(box->size(), QSize(3000, 2500));
    QCOMPARE(window->widget()->size(), QSize(3000, 2500));
    e.action("mnuZoomIn")->trigger();
    QCOMPARE(box->zoomFactor(), 1.5);
    e.action("mnuZoomOut")->trigger();
    QCOMPARE(box->zoomFactor(), 1.0);
    // Fitting the window to a new picture or area shows it at actual size.
    e.action("mnuZoomOut")->trigger();
    e.window().FitPictureWindow();
    QCOMPARE(e.box()->zoomFactor(), 1.0);
    QCOMPARE(e.box()->size(), QSize(3000, 2500));
}

void TestZoom::pictureWindowCentredOrScrollable_data() {
    QTest::addColumn<QSize>("area");
    QTest::newRow("2400 x 1600") << QSize(2400, 1600);
    QTest::newRow("300 x 200") << QSize(300, 200);
    QTest::newRow("tall 200 x 1900") << QSize(200, 1900);
}

void TestZoom::pictureWindowCentredOrScrollable() {
    QFETCH(QSize, area);
    EditorFixture e;
    // The main window is resized and the queued events are run before the area is made, so the
    // workspace already has its final size.
    e.window().resize(1600, 1000);
    QCoreApplication::processEvents();
    BlankArea(e, area);
    QMdiArea* mdi = e.window().workspace();
    // For each axis this passes whether the picture can scroll. When zoomed, that means the
    // window's own bar is visible. At actual size, it means the workspace's bar has a range.
    auto check = [&](const char* step) {
        QCoreApplication::processEvents();
        PictureWindow* w = e.window().pictureWindow();
        const QSize room = mdi->viewport()->size();
        const bool zoomed = !e.box()->view().isActualSize();
        const QString x = Misplaced(w->x(), w->width(), room.width(),
                                    zoomed ? e.find<QScrollBar>("hsbPicture")->isVisible()
                                           : mdi->horizontalScrollBar()->maximum() > 0);
        const QString y = Misplaced(w->y(), w->height(), room.height(),
                                    zoomed ? e.find<QScrollBar>("vsbPicture")->isVisible()
                                           : mdi->verticalScrollBar()->maximum() > 0);
        // The two-string form of arg fills %3 and %4 with the two axis messages.
        QVERIFY2(x.isEmpty() && y.isEmpty(), qPrintable(QStringLiteral("%1 at %2: x %3; y %4")
                                                            .arg(QLatin1String(step))
                                                            .arg(e.box()->zoomFactor())
                                                            .arg(x, y)));
        // Zoomed, the window never reaches past the workspace.
        if (zoomed)
            QVERIFY2(w->width() <= room.width() && w->height() <= room.height(), step);
    };
    // The steps run through fitting, zooming out and in, resizing the main window both ways, and
    // actual size. The check follows each step, so the first step that fails is the one named.
    check("loaded");
    e.action("mnuFitToWindow")->trigger();
    check("fit");
    e.action("mnuZoomOut")->trigger();
    check("zoom out");
    e.action("mnuZoomIn")->trigger();
    e.action("mnuZoomIn")->trigger();
    check("zoom in");
    e.action("mnuZoomIn")->trigger();
    e.action("mnuZoomIn")->trigger();
    check("zoom in again");
    e.window().resize(1000, 700);
    check("main window smaller");
    e.action("mnuFitToWindow")->trigger();
    check("fit in the smaller window");
    e.window().resize(1500, 1100);
    check("main window larger");
    e.action("mnuActualSize")->trigger();
    check("actual size");
    e.window().resize(900, 650);
    check("actual size, main window smaller");
}

void TestZoom::zoomItemsKeepTheMiddleOfTheView() {
    EditorFixture e;
    e.window().resize(1600, 1000);
    QCoreApplication::processEvents();
    BlankArea(e, QSize(2400, 1600));
    // At 1.5x the 2400 x 1600 area is 3600 x 2400, larger than the workspace on both axes.
    e.action("mnuZoomIn")->trigger();  // 1.5x, larger than the workspace both ways
    PictureBox* box = e.box();
    // The offset is set well away from the origin, so a zoom anchored at the corner instead of the
    // middle would fail the check.
    box->setOffset(QPoint(1500, 900));
    auto middle = [box] {
        return box->toPicture(QPointF(box->width() / 2.0, box->height() / 2.0));
    };
    const QPointF before = middle();
    // Both items are compared with the same starting point, so zooming in and then back out must
    // leave the middle where it was, within one pixel.
    for (const char* item : {"mnuZoomIn", "mnuZoomOut"}) {
        e.action(item)->trigger();
        QCoreApplication::processEvents();
        const QPointF now = middle();
        QVERIFY2(qAbs(now.x() - before.x()) <= 1 && qAbs(now.y() - before.y()) <= 1,
                 qPrintable(QStringLiteral("%1: %2,%3 moved to %4,%5")
                                .arg(QLatin1String(item))
                                .arg(before.x())
                                .arg(before.y())
                                .arg(now.x())
                                .arg(now.y())));
    }
}

void TestZoom::hoverOutlinesAndNamesHotSpot() {
    EditorFixture e;
    e.blankArea(200, 150);
    // Lamp is the rectangle from 20 to 80 across and 20 to 70 down. Desk is a triangle on the
    // right.
    e.createHotSpot(QStringLiteral("Lamp"), {{20, 20}, {80, 20}, {80, 70}, {20, 70}});
    e.createHotSpot(QStringLiteral("Desk"), {{100, 20}, {150, 20}, {150, 70}});
    e.action("mnuZoomIn")->trigger();
    e.action("mnuZoomIn")->trigger();  // 2x
    PictureBox* box = e.box();
    box->setOffset(QPoint(0, 0));
    e.window().StartTest();
    QCoreApplication::processEvents();
    // Snapshot of test mode with no hover. Changed against it shows only the hover outline.
    const QImage outlines = Painted(box);
    QLabel* hover = e.window().statusStrip()->hoverName();
    QVERIFY(hover->isVisible());
    QCOMPARE(hover->text(), QString());
    // Widget (100, 80) at 2x with a zero offset is picture pixel (50, 40), inside Lamp.
    e.move(50 * 2, 40 * 2);
    QCOMPARE(hover->text(), QStringLiteral("Pointer over: Lamp"));
    // Nothing was clicked: the clicked hotspot's label keeps its text.
    QCOMPARE(e.window().statusStrip()->hotSpotName()->text(), QStringLiteral("None"));
    const QList<QPoint> lamp = Changed(box, outlines);
    // One screen pixel wide: the top edge is the one row where overlays place row 20.
    QVERIFY(!lamp.isEmpty());
    int top = 0;
    for (const QPoint& p : lamp)
        top += p.y() == 20 * 2 ? 1 : 0;
    // The top edge runs from widget x 40 to 160 inclusive: 60 picture pixels times 2, plus the end
    // pixel, gives 121 pixels on row 40.
    QCOMPARE(top, 60 * 2 + 1);
    for (const QPoint& p : lamp)
        QVERIFY(p.y() == 40 || p.y() == 140 || p.x() == 40 || p.x() == 160);
    // Picture pixel (180, 120) is inside neither hotspot. The label empties and the outline is
    // removed.
    e.move(180 * 2, 120 * 2);
    QCOMPARE(hover->text(), QString());
    QCOMPARE(Changed(box, outlines).size(), 0);
    // Picture pixel (120, 30) is inside the Desk triangle, whose span at row 30 runs from 110 to
    // 150. A click sets both the hover label and the clicked hotspot's label.
    e.click(120 * 2, 30 * 2);
    QCOMPARE(hover->text(), QStringLiteral("Pointer over: Desk"));
    QCOMPARE(e.window().statusStrip()->hotSpotName()->text().trimmed(), QStringLiteral("Desk"));
    // Leaving test mode hides the hover label and drops the box's overlay painter.
    e.window().setMode(Mode::None);
    QVERIFY(!hover->isVisible());
    QVERIFY(!box->overlayPainter);
}

void TestZoom::hoverEndsWhenPointerLeavesPicture() {
    EditorFixture e;
    e.blankArea(200, 150);
    e.createHotSpot(QStringLiteral("Lamp"), {{20, 20}, {80, 20}, {80, 70}, {20, 70}});
    PictureBox* box = e.box();
    e.window().StartTest();
    QCoreApplication::processEvents();
    const QImage outlines = Painted(box);
    QLabel* hover = e.window().statusStrip()->hoverName();
    e.move(50, 40);
    QCOMPARE(hover->text(), QStringLiteral("Pointer over: Lamp"));
    QVERIFY(!Changed(box, outlines).isEmpty());
    // A bare Leave event stands for the pointer leaving the box. The hover text and the outline
    // must both clear.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box, &leave);
    QCOMPARE(hover->text(), QString());
    QCOMPARE(Changed(box, outlines).size(), 0);
    // Back over the same pixel, it shows again.
    e.move(50, 40);
    QCOMPARE(hover->text(), QStringLiteral("Pointer over: Lamp"));
    QVERIFY(!Changed(box, outlines).isEmpty());
}

void TestZoom::zoomTextNamesALevel_data() {
    QTest::addColumn<QString>("text");
    // A num of 0 marks a text that parse must reject.
    QTest::addColumn<int>("num");  // 0: names no level
    QTest::addColumn<int>("den");
    QTest::newRow("percent") << QStringLiteral("150%") << 3 << 2;
    QTest::newRow("bare number is a percentage") << QStringLiteral(" 200 ") << 2 << 1;
    QTest::newRow("fraction of a percent") << QStringLiteral("12.5%") << 1 << 8;
    QTest::newRow("factor") << QStringLiteral("1.5x") << 3 << 2;
    QTest::newRow("times sign") << QStringLiteral("4\u00D7") << 4 << 1;
    QTest::newRow("fraction") << QStringLiteral("1/4") << 1 << 4;
    // Values outside the range snap to the end levels: 10000% becomes 32/1 and 1% becomes 1/16.
    QTest::newRow("above the largest") << QStringLiteral("10000%") << 32 << 1;
    QTest::newRow("below the smallest") << QStringLiteral("1%") << 1 << 16;
    QTest::newRow("zero") << QStringLiteral("0%") << 0 << 0;
    QTest::newRow("negative") << QStringLiteral("-50") << 0 << 0;
    QTest::newRow("words") << QStringLiteral("big") << 0 << 0;
    QTest::newRow("empty") << QString() << 0 << 0;
    QTest::newRow("fraction by zero") << QStringLiteral("1/0") << 0 << 0;
}

void TestZoom::zoomTextNamesALevel() {
    QFETCH(QString, text);
    QFETCH(int, num);
    QFETCH(int, den);
    // parse is called directly, with no window, so this test needs no fixture.
    const std::optional<Zoom> z = ZoomBox::parse(text);
    if (num == 0) {
        QVERIFY(!z);
        return;
    }
    QVERIFY(z);
    QCOMPARE(z->num, num);
    QCOMPARE(z->den, den);
}

void TestZoom::zoomBoxFollowsAndLeadsTheWindow() {
    EditorFixture e;
    e.window().resize(1024, 768);
    BlankArea(e, QSize(300, 200));
    ZoomBox* zoom = e.window().statusStrip()->zoomBox();
    QVERIFY(zoom->isVisible());
    QCOMPARE(zoom->currentText(), QStringLiteral("100%"));
    e.action("mnuZoomIn")->trigger();
    QCOMPARE(zoom->currentText(), QStringLiteral("150%"));
    // One Ctrl+wheel notch down from 150% brings the box's text back to 100%, so wheel zooms also
    // update the box.
    Wheel(e.box(), QPointF(20, 20), -120, Qt::ControlModifier);
    QCOMPARE(zoom->currentText(), QStringLiteral("100%"));

    // A level picked from the list, and one typed.
    const int quarter = zoom->findText(QStringLiteral("25%"));
    QVERIFY(quarter >= 0);
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the signal
    // is emitted by hand as a user pick would.
    zoom->setCurrentIndex(quarter);
    emit zoom->activated(quarter);
    QCOMPARE(e.box()->view().zoom(), (Zoom{1, 4}));
    zoom->lineEdit()->setFocus();
    zoom->lineEdit()->selectAll();
    // The whole text is selected first, so the typed 300 replaces it. Return then applies it as
    // 300%, which is 3/1.
    QTest::keyClicks(zoom->lineEdit(), QStringLiteral("300"));
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    QCOMPARE(e.box()->view().zoom(), (Zoom{3, 1}));
    QCOMPARE(zoom->currentText(), QStringLiteral("300%"));
    // A text that names no level puts back the one shown.
    zoom->lineEdit()->selectAll();
    // A text that parse rejects leaves the zoom at 3/1 and puts 300% back in the box.
    QTest::keyClicks(zoom->lineEdit(), QStringLiteral("huge"));
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    QCOMPARE(e.box()->view().zoom(), (Zoom{3, 1}));
    QCOMPARE(zoom->currentText(), QStringLiteral("300%"));

    // Ctrl+9 fits the picture to the window, and nothing else answers it.
    QCOMPARE(e.action("mnuFitToWindow")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_9));
    // Every action under the main window is scanned, so a second Ctrl+9 binding anywhere would be
    // caught and named by its object name.
    const auto actions = e.window().findChildren<QAction*>();
    for (QAction* a : actions)
        if (a != e.action("mnuFitToWindow"))
            QVERIFY2(!a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_9)),
                     qPrintable(a->objectName()));
    // The key sequence reaches the shortcut only when the main window is active.
    e.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e.window()));
    QTest::keySequence(&e.window(), QKeySequence(Qt::CTRL | Qt::Key_9));
    QCOMPARE(e.box()->view().zoom(), e.window().pictureWindow()->fitLevel());
    QCOMPARE(zoom->currentText(), ZoomBox::text(e.box()->view().zoom()));

    // Nothing on the strip's right end lies over the strip's own labels.
    StatusStrip* strip = e.window().statusStrip();
    // The zoom box must not overlap any of the three labels, and both it and the pointer label
    // must lie within the strip.
    for (QLabel* l : {strip->connection(), strip->hoverName(), strip->points()})
        QVERIFY(!l->geometry().intersects(zoom->geometry()));
    QVERIFY(strip->rect().contains(zoom->geometry()));
    QVERIFY(strip->rect().contains(strip->pointer()->geometry()));
}

void TestZoom::pointerPixelInEveryMode() {
    EditorFixture e;
    e.window().resize(1024, 768);
    BlankArea(e, QSize(300, 200));
    // An empty hotspot is added to the document before the pointer checks.
    e.document().addHotSpot(HotSpotType{});
    QLabel* pointer = e.window().statusStrip()->pointer();
    e.move(40, 30);
    // At 1x with no offset, widget (40, 30) is picture (40, 30). This label has no leading space.
    QCOMPARE(pointer->text(), QStringLiteral("40, 30"));
    e.window().pictureWindow()->zoomTo(Zoom{2, 1});
    e.box()->setOffset(QPoint(0, 0));
    e.move(41, 31);
    // At 2x with a zero offset, widget (41, 31) halves to 20, 15. Both odd pixels round down into
    // the same block.
    QCOMPARE(pointer->text(), QStringLiteral("20, 15"));
    e.window().pictureWindow()->zoomTo(Zoom{1, 1});
    e.window().StartCreate();
    e.move(12, 13);
    QCOMPARE(pointer->text(), QStringLiteral("12, 13"));
    e.window().CancelCommand();
    // Leaving the box clears the pointer label.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(e.box(), &leave);
    QCOMPARE(pointer->text(), QString());
}

void TestZoom::actualSizeKeepsThePointUnderThePointer_data() {
    QTest::addColumn<QSize>("area");
    QTest::newRow("within the workspace at 1x") << QSize(400, 300);
    // At 1x the workspace scrolls the window to keep the point.
    QTest::newRow("larger than the workspace") << QSize(2400, 1600);
}

void TestZoom::actualSizeKeepsThePointUnderThePointer() {
    QFETCH(QSize, area);
    EditorFixture e;
    e.window().resize(1024, 768);
    BlankArea(e, area);
    PictureBox* box = e.box();
    // At 4x the box is larger than the workspace for both areas, so zooming back to 1x has to move
    // the view.
    e.window().pictureWindow()->zoomTo(Zoom{4, 1});
    const QPoint local(box->width() / 3, box->height() / 3);
    const QPoint screen = box->mapToGlobal(local);
    // The real cursor and a test mouse move are both set, so the box reports underMouse. Actual
    // Size then anchors on the pointer, as Ctrl+0 does.
    QCursor::setPos(screen);
    QTest::mouseMove(box, local);
    QVERIFY(box->underMouse());
    const QPointF picture = box->toPicture(QPointF(local));
    e.action("mnuActualSize")->trigger();  // as Ctrl+0 does, the pointer where it is
    QCOMPARE(box->view().zoom(), (Zoom{1, 1}));
    // The same screen point is mapped into the box again after the zoom, because the box may have
    // moved.
    const QPointF now = box->mapFromGlobal(QPointF(screen));
    const QPointF shown = box->toWidget(picture);
    QVERIFY2(qAbs(shown.x() - now.x()) <= 1.0 && qAbs(shown.y() - now.y()) <= 1.0,
             qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(now.x())
                            .arg(now.y())));
}

void TestZoom::actualSizeKeepsTheMiddleOfTheView() {
    EditorFixture e;
    e.window().resize(1600, 1000);
    QCoreApplication::processEvents();
    BlankArea(e, QSize(2400, 1600));
    e.action("mnuZoomIn")->trigger();  // 1.5x, larger than the workspace both ways
    PictureBox* box = e.box();
    // The offset is in zoomed widget pixels, far from the origin, so the middle of the view is
    // well inside the picture.
    box->setOffset(QPoint(1500, 900));
    QMdiArea* mdi = e.window().workspace();
    // Zoomed, the window's scroll bars move the picture: the middle of the view is the middle
    // of the box. At actual size the window is larger than the workspace, which scrolls it:
    // the middle of the view is the middle of the workspace.
    const QPointF before = box->toPicture(QPointF(box->width() / 2.0, box->height() / 2.0));
    // At actual size the view's middle is the workspace viewport's middle. Its origin is mapped
    // into box coordinates and half the viewport's size is added.
    auto middle = [&] {
        const QSize room = mdi->viewport()->size();
        return box->toPicture(QPointF(box->mapFrom(mdi->viewport(), QPoint(0, 0))) +
                              QPointF(room.width() / 2.0, room.height() / 2.0));
    };
    // The cursor is placed outside the workspace, so Actual Size uses the middle of the view
    // instead of a pointer position.
    QCursor::setPos(mdi->mapToGlobal(QPoint(-50, -50)));  // the pointer away from the picture
    e.action("mnuActualSize")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(box->view().zoom(), (Zoom{1, 1}));
    const QPointF now = middle();
    QVERIFY2(qAbs(now.x() - before.x()) <= 1 && qAbs(now.y() - before.y()) <= 1,
             qPrintable(QStringLiteral("%1,%2 moved to %3,%4")
                            .arg(before.x())
                            .arg(before.y())
                            .arg(now.x())
                            .arg(now.y())));
    // The workspace scrolls the rest of the picture into view, and stays scrolled where it is
    // when the main window is made smaller.
    QVERIFY(mdi->horizontalScrollBar()->maximum() > mdi->horizontalScrollBar()->minimum());
    // The picture pixel at the viewport's top-left corner must be exactly the same after the main
    // window shrinks, so the workspace keeps its scroll position.
    const QPointF corner = box->toPicture(QPointF(box->mapFrom(mdi->viewport(), QPoint(0, 0))));
    e.window().resize(1200, 800);
    QCoreApplication::processEvents();
    QCOMPARE(box->toPicture(QPointF(box->mapFrom(mdi->viewport(), QPoint(0, 0)))), corner);
}

void TestZoom::largePictureOpensFitted_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("open");  // opened with a hotspot file, else loaded
    QTest::addColumn<bool>("fitted");
    // Wide is 3000 x 200. It is fitted although it is short, because its width alone exceeds the
    // workspace.
    const QSize large(2400, 1800), wide(3000, 200), small(300, 200);
    QTest::newRow("large, loaded") << large << true << false << true;
    QTest::newRow("large, opened") << large << true << true << true;
    QTest::newRow("wider than the workspace") << wide << true << false << true;
    QTest::newRow("small, loaded") << small << true << false << false;
    QTest::newRow("small, opened") << small << true << true << false;
    QTest::newRow("large, option off, loaded") << large << false << false << false;
    QTest::newRow("large, option off, opened") << large << false << true << false;
}

void TestZoom::largePictureOpensFitted() {
    QFETCH(QSize, picture);
    QFETCH(bool, option);
    QFETCH(bool, open);
    QFETCH(bool, fitted);
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("large.png"));
    // A real image file of the requested size, so that both loading and opening read actual
    // pixels.
    QImage pixels(picture, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    QVERIFY(pixels.save(image));
    EditorFixture e;
    QAction* fit = e.action("mnuFitLargePictures");
    QVERIFY(fit && fit->isCheckable());
    QVERIFY(fit->isChecked());  // on at first
    fit->setChecked(option);
    if (open) {
        HotSpotDocument doc;
        // The document names the image in a fixed-width field of IMAGE_PATH_CHARS characters.
        doc.ImagePath = FixedField(image.toStdString(), IMAGE_PATH_CHARS);
        const QString file = dir.filePath(QStringLiteral("map.hsp"));
        QVERIFY(SaveHotSpotFile(doc, file.toStdString(), picture.width(), picture.height())
                    .errors.empty());
        e.files.answers << file;
        e.window().OpenHotSpotFile();
    } else {
        // In the loading path one Yes answer is queued for a message box, and the image path
        // answers the file dialog.
        e.boxes.answers << MsgResult::Yes;
        e.files.answers << image;
        e.window().LoadImageCommand();
    }
    QCoreApplication::processEvents();
    // At most one message box may appear. On failure, the texts of all of them are joined for the
    // message.
    QVERIFY2(e.boxes.prompts.size() <= 1, qPrintable(e.boxes.texts().join(QLatin1Char('|'))));
    PictureBox* box = e.box();
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->picture().size(), picture);
    PictureWindow* window = e.window().pictureWindow();
    const QSize workspace = e.window().workspace()->viewport()->size();
    // When fitted, the zoom must be the window's fit level and shown in the zoom box. Otherwise it
    // stays at 1x, with the box at the picture's full size.
    if (fitted) {
        // The whole picture in view at the largest level that holds it, without scroll bars.
        QVERIFY(box->zoomFactor() < 1.0);
        QCOMPARE(box->view().zoom(), window->fitLevel());
        QCOMPARE(box->size(), box->view().contentSize());
        QVERIFY(window->width() <= workspace.width() && window->height() <= workspace.height());
        QCOMPARE(e.window().statusStrip()->zoomBox()->currentText(),
                 ZoomBox::text(box->view().zoom()));
    } else {
        QCOMPARE(box->view().zoom(), (Zoom{1, 1}));
        QCOMPARE(box->size(), picture);
    }
}

void TestZoom::fitOptionKeptAcrossARestart() {
    QTemporaryDir dir;
    // An INI file in a temporary directory holds the settings, shared by the three fixtures in
    // turn.
    QSettings settings(dir.filePath(QStringLiteral("editor.ini")), QSettings::IniFormat);
    {
        EditorFixture e;
        e.window().useSettings(&settings);
        QVERIFY(e.action("mnuFitLargePictures")->isChecked());
        // Turned off in the first run, the option must read off in the second, which turns it back
        // on for the third to find.
        e.action("mnuFitLargePictures")->trigger();
        QVERIFY(!e.action("mnuFitLargePictures")->isChecked());
    }
    {
        EditorFixture e;
        e.window().useSettings(&settings);
        QVERIFY(!e.action("mnuFitLargePictures")->isChecked());
        e.action("mnuFitLargePictures")->trigger();
    }
    EditorFixture e;
    e.window().useSettings(&settings);
    QVERIFY(e.action("mnuFitLargePictures")->isChecked());
}

// QTEST_MAIN provides main, which creates the application and runs the slots. The moc include
// below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
