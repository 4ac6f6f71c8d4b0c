/*
 * Tests the magic wand against small generated pictures loaded through EditorFixture, driving it
 * with mouse events sent straight to the picture box. WandClick sends a move, a press, an optional
 * two-step drag and a release, and Pointer builds each of those events. NameNextHotSpot queues the
 * answer for the properties dialog that finishing an outline opens, so it must be called before
 * the click or Enter that makes the hotspot. Bounds turns a finished hotspot into the pixel
 * rectangle its points cover, which most checks compare. Every test builds its own fixture, but
 * they all share folder_ for the saved pictures.
 */
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QUndoStack>

#include "shell/StatusStrip.h"
#include "shell/WandMode.h"
#include "support/EditorFixture.h"
#include "support/TestFiles.h"

using namespace hse;
using namespace hse::test;

namespace {

// A 60 x 40 white picture: a red square (x 10-29, y 10-29), beside it a red 20 lighter
// (x 30-39), beside that a green bar (x 40-49), and a blue square apart (x 52-57, y 2-7).
QImage Shapes() {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(10, 10, 20, 20, QColor(200, 0, 0));
    p.fillRect(30, 10, 10, 20, QColor(220, 0, 0));
    // The green bar touches the lighter red at x 40, so only tolerance or modifiers separate them.
    // The blue square is cut off by a white gap at x 50-51.
    p.fillRect(40, 10, 10, 20, QColor(0, 160, 0));
    p.fillRect(52, 2, 6, 6, QColor(0, 0, 200));
    return image;
}

// Positions are given in picture-box coordinates, and the global position is mapped from them.
// Moves report no button, while presses and releases report the left button; `held` is the button
// state after the event. sendEvent delivers the event synchronously, so its effect can be checked
// on the next line.
void Pointer(EditorFixture& e, QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers,
             Qt::MouseButtons held) {
    PictureBox* b = e.box();
    QMouseEvent event(type, at, b->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(b, &event);
}

// A press at `at`, a drag by `drag` screen pixels with the button held, and the release.
void WandClick(EditorFixture& e, QPointF at, QPointF drag = {},
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A move with no button comes first so the mode sees the pointer before the press.
    Pointer(e, QEvent::MouseMove, at, modifiers, Qt::NoButton);
    Pointer(e, QEvent::MouseButtonPress, at, modifiers, Qt::LeftButton);
    if (!drag.isNull()) {
        // The drag arrives in two moves, halfway and then the full distance.
        Pointer(e, QEvent::MouseMove, at + drag / 2, modifiers, Qt::LeftButton);
        Pointer(e, QEvent::MouseMove, at + drag, modifiers, Qt::LeftButton);
    }
    Pointer(e, QEvent::MouseButtonRelease, at + drag, modifiers, Qt::NoButton);
}

// The properties dialog, when it opens, filled with a name and OK pressed.
void NameNextHotSpot(const QString& name) {
    OnNextModal([name](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(name);
        dialog->findChild<QLineEdit*>(QStringLiteral("txtPriority"))->setText(QStringLiteral("1"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
}

// Starts from the first point and joins a 1 x 1 rectangle for each point. For example, corners at
// 52,2 and 57,7 give the rectangle from (52,2) to (57,7). The hotspot must have at least one
// point.
QRect Bounds(const HotSpotType& h) {
    QRect r(h.Points[0].X, h.Points[0].Y, 1, 1);
    for (int i = 0; i < h.NumPoints; ++i)
        r |= QRect(h.Points[i].X, h.Points[i].Y, 1, 1);
    return r;
}

}  // namespace

class TestWand : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test, so each one stops early if the shared folder could not be made.
    void init();
    // First: the process has not met the wand before.
    void moduleLoadedOnFirstUse();
    void clickMakesOneHotSpot();
    void dragChangesTolerance_data();
    void dragChangesTolerance();
    void combinesBeforeThePolygon_data();
    void combinesBeforeThePolygon();
    void connectivityOption_data();
    void connectivityOption();
    void offWithoutPicture();
    void missingModuleIsShown();

private:
    void loadShapes(EditorFixture& e, const QImage& picture = Shapes());
    QTemporaryDir folder_;
};

void TestWand::init() {
    QVERIFY(folder_.isValid());
}

void TestWand::loadShapes(EditorFixture& e, const QImage& picture) {
    e.loadPicture(picture, folder_.filePath(QStringLiteral("shapes.png")));
}

// /proc/self/maps lists the files mapped into this process. Neither library may be present before
// the wand starts, and the image-processing one must be present after it starts.
void TestWand::moduleLoadedOnFirstUse() {
    auto mapped = [](const char* library) {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
    };
    EditorFixture e;
    loadShapes(e);
    QVERIFY(!mapped("libopencv_imgproc"));
    QVERIFY(!mapped("libhse-outline"));
    e.window().StartWand();
    QCOMPARE(e.window().mode(), Mode::Wand);
    QVERIFY(mapped("libopencv_imgproc"));
}

// The triggered action enters wand mode, and one click on the blue square makes, names and stores
// the hotspot as a single undo step.
void TestWand::clickMakesOneHotSpot() {
    EditorFixture e;
    loadShapes(e);
    QAction* wand = e.action("mnuMagicWand");
    QVERIFY(wand->isEnabled());
    const int steps = e.document().undoStack()->count();
    wand->trigger();
    QCOMPARE(e.window().mode(), Mode::Wand);
    NameNextHotSpot(QStringLiteral("Blue"));
    WandClick(e, {54, 4});
    QCOMPARE(e.window().mode(), Mode::None);
    QCOMPARE(e.document().count(), 1);
    const HotSpotType& h = e.document().hotSpot(0);
    QCOMPARE(QString::fromStdString(h.Name).trimmed(), QStringLiteral("Blue"));
    // Four corners at the centres of the square's corner pixels, closed by the first again.
    QCOMPARE(h.NumPoints, int16_t(5));
    QCOMPARE(Bounds(h), QRect(QPoint(52, 2), QPoint(57, 7)));
    QCOMPARE(h.Points[4], h.Points[0]);
    QCOMPARE(e.window().statusStrip()->instruct()->text(),
             QStringLiteral("4 points, within 0.0 px"));
    QCOMPARE(e.document().undoStack()->count(), steps + 1);
    QVERIFY(e.action("mnuTestHotSpots")->isEnabled());
    e.window().UndoCommand();
    QCOMPARE(e.document().count(), 0);
}

// The tolerance starts at 32, which takes in the lighter red (20 away). A drag of 40 pixels left
// or up lowers it to 12, which shuts the lighter red out. Long drags stop at 255 and 0, whichever
// way they go.
void TestWand::dragChangesTolerance_data() {
    QTest::addColumn<QPointF>("drag");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QRect>("bounds");
    // The lighter red is 20 from the red: within the first tolerance, 32.
    QTest::newRow("no drag") << QPointF() << 32 << QRect(QPoint(10, 10), QPoint(39, 29));
    QTest::newRow("lowered by a drag left")
        << QPointF(-40, 0) << 12 << QRect(QPoint(10, 10), QPoint(29, 29));
    QTest::newRow("lowered by a drag up")
        << QPointF(0, -40) << 12 << QRect(QPoint(10, 10), QPoint(29, 29));
    QTest::newRow("raised to take in the whole picture")
        << QPointF(300, 300) << 255 << QRect(QPoint(0, 0), QPoint(59, 39));
    QTest::newRow("lowered to nothing but the red")
        << QPointF(-300, 0) << 0 << QRect(QPoint(10, 10), QPoint(29, 29));
}

void TestWand::dragChangesTolerance() {
    QFETCH(QPointF, drag);
    QFETCH(int, tolerance);
    QFETCH(QRect, bounds);
    EditorFixture e;
    loadShapes(e);
    e.window().StartWand();
    NameNextHotSpot(QStringLiteral("Red"));
    WandClick(e, {15, 15}, drag);
    QCOMPARE(e.window().wandMode()->tolerance(), tolerance);
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(Bounds(e.document().hotSpot(0)), bounds);
}

// The first Shift-click picks the red and the lighter red. Shift at the green adds it, giving x
// 10-49. Alt at the lighter red, with the tolerance dragged down to 12, takes that strip away,
// leaving x 10-29.
void TestWand::combinesBeforeThePolygon_data() {
    QTest::addColumn<QPointF>("second");
    QTest::addColumn<QPointF>("drag");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<QRect>("bounds");
    QTest::newRow("shift adds the green") << QPointF(45, 15) << QPointF() << int(Qt::ShiftModifier)
                                          << QRect(QPoint(10, 10), QPoint(49, 29));
    QTest::newRow("alt takes away the lighter red")
        << QPointF(35, 15) << QPointF(-40, 0) << int(Qt::AltModifier)
        << QRect(QPoint(10, 10), QPoint(29, 29));
}

void TestWand::combinesBeforeThePolygon() {
    QFETCH(QPointF, second);
    QFETCH(QPointF, drag);
    QFETCH(int, modifier);
    QFETCH(QRect, bounds);
    EditorFixture e;
    loadShapes(e);
    e.window().StartWand();
    WandClick(e, {15, 15}, {}, Qt::ShiftModifier);
    WandClick(e, second, drag, Qt::KeyboardModifiers(modifier));
    // Nothing is made until Enter.
    QCOMPARE(e.document().count(), 0);
    QCOMPARE(e.window().mode(), Mode::Wand);
    QVERIFY(e.ok()->isEnabled());
    // The dialog answer is queued just before Return, which is what finishes the combined
    // selection.
    NameNextHotSpot(QStringLiteral("Both"));
    e.key(Qt::Key_Return);
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(Bounds(e.document().hotSpot(0)), bounds);
    QCOMPARE(e.window().mode(), Mode::None);
}

// Two squares meet only where pixel 7,7 touches 8,8. With four neighbours the fill stops at the
// first square; with eight it reaches across to 13,13.
void TestWand::connectivityOption_data() {
    QTest::addColumn<bool>("diagonal");
    QTest::addColumn<QRect>("bounds");
    QTest::newRow("four neighbours") << false << QRect(QPoint(2, 2), QPoint(7, 7));
    QTest::newRow("eight neighbours") << true << QRect(QPoint(2, 2), QPoint(13, 13));
}

void TestWand::connectivityOption() {
    QFETCH(bool, diagonal);
    QFETCH(QRect, bounds);
    // Two black squares that meet only at a corner.
    QImage corners(20, 20, QImage::Format_RGB32);
    corners.fill(Qt::white);
    QPainter p(&corners);
    p.fillRect(2, 2, 6, 6, Qt::black);
    p.fillRect(8, 8, 6, 6, Qt::black);
    p.end();
    EditorFixture e;
    loadShapes(e, corners);
    QAction* option = e.action("mnuWandDiagonal");
    // Joining diagonal pixels is off by default.
    QVERIFY(!option->isChecked());
    option->setChecked(diagonal);
    e.window().StartWand();
    NameNextHotSpot(QStringLiteral("Black"));
    WandClick(e, {4, 4});
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(Bounds(e.document().hotSpot(0)), bounds);
}

// The wand needs a real picture. A blank area allows Create but not the wand, and StartWand is
// ignored there. While the wand runs, neither the wand nor Create is offered.
void TestWand::offWithoutPicture() {
    EditorFixture e;
    QAction* wand = e.action("mnuMagicWand");
    QVERIFY(!wand->isEnabled());
    e.blankArea(200, 150);
    QVERIFY(e.action("mnuCreateHotSpot")->isEnabled());
    QVERIFY(!wand->isEnabled());
    e.window().StartWand();
    QCOMPARE(e.window().mode(), Mode::None);
    QToolButton* button = e.button("cmdWand");
    QVERIFY(!button->isEnabled());
    loadShapes(e);
    QVERIFY(wand->isEnabled());
    QVERIFY(button->isEnabled());
    // While the wand works, it is not offered again, nor is Create.
    button->click();
    QCOMPARE(e.window().mode(), Mode::Wand);
    QVERIFY(!wand->isEnabled());
    QVERIFY(!button->isEnabled());
    QVERIFY(!e.action("mnuCreateHotSpot")->isEnabled());
    e.cancel()->click();
    QCOMPARE(e.window().mode(), Mode::None);
    QVERIFY(wand->isEnabled());
}

// The engine loader is replaced by one that searches an empty folder. Starting the wand must then
// show one warning naming that folder and stay out of wand mode.
void TestWand::missingModuleIsShown() {
    EditorFixture e;
    loadShapes(e);
    QTemporaryDir empty;
    e.window().wandMode()->loadEngine = [&] { return LoadOutlineEngineFrom({empty.path()}); };
    e.boxes.prompts.clear();
    e.action("mnuMagicWand")->trigger();
    QCOMPARE(e.window().mode(), Mode::None);
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(e.boxes.prompts[0].text,
             QStringLiteral("The outline tools need the module libhse-outline.so, which was not "
                            "found beside the program (looked in %1).")
                 .arg(empty.path()));
    QCOMPARE(e.boxes.prompts[0].icon, MsgIcon::Exclamation);
}

QTEST_MAIN(TestWand)
#include "tst_wand.moc"
