/*
 * Tests the scissors mode, which traces an outline along edges in the picture: sent mouse events
 * place points on a dark square drawn over a grainy light ground, and the inverted pixels on the
 * picture box's layer show which path was drawn. The tests cover following the edge or a straight
 * Shift segment, closing the outline, fitting a long outline into one hotspot record, taking
 * points back, the hotspot limit, staying off without a picture, and a missing outline module.
 * Each test builds its own EditorFixture and loads a picture through load(), which saves it into
 * the shared temporary folder and clears the prompts, so later prompt counts start at zero.
 */
#include <QCheckBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QUndoStack>

#include <cmath>
#include <random>

#include "shell/HotSpotListWindow.h"
#include "shell/ScissorsMode.h"
#include "shell/StatusStrip.h"
#include "support/EditorFixture.h"

using namespace hse;
using namespace hse::test;

namespace {

// The dark square of Square(): its corner pixels are (40, 40) and (159, 159).
const QRect kSquare(QPoint(40, 40), QPoint(159, 159));

// A light, slightly grainy ground, as a photograph has, with `shape` filled dark on it.
QImage Ground(int w, int h, const std::function<void(QPainter&)>& shape) {
    QImage image(w, h, QImage::Format_RGB32);
    // The fixed seed gives the same grain on every run, so the traced paths and pixel counts stay
    // the same.
    std::mt19937 random(11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Values from 200 to 219 give a light ground with small noise, so the square's edge is
            // the only strong contrast.
            const int v = 200 + int(random() % 20);
            image.setPixel(x, y, qRgb(v, v, v));
        }
    QPainter p(&image);
    // The shape is painted after the grain, so it is flat and dark.
    shape(p);
    return image;
}

QImage Square() {
    // A 200 x 200 picture with kSquare filled in grey 30.
    return Ground(200, 200, [](QPainter& p) { p.fillRect(kSquare, QColor(30, 30, 30)); });
}

// How far a pixel is from the nearest side of the square.
int FromSide(QPoint p) {
    // Measures to the four side lines, not to the segments, so a point on a side's line beyond the
    // square also counts as near. For example, (100, 41) gives 1 and (100, 100) gives 59.
    return std::min({std::abs(p.x() - kSquare.left()), std::abs(p.x() - kSquare.right()),
                     std::abs(p.y() - kSquare.top()), std::abs(p.y() - kSquare.bottom())});
}

void Pointer(EditorFixture& e, QEvent::Type type, QPointF at, Qt::MouseButton button,
             Qt::KeyboardModifiers modifiers) {
    PictureBox* b = e.box();
    // Only the press holds the button. The release reports the button with none held, and a move
    // reports no button.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    QMouseEvent event(type, at, b->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    // sendEvent delivers the event synchronously, so the mode has handled it by the time this
    // returns.
    QApplication::sendEvent(b, &event);
}

// A move to `at` and a click there, with the modifier keys held.
void Click(EditorFixture& e, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           Qt::MouseButton button = Qt::LeftButton) {
    // A move comes first, as with a real mouse, so the mode has seen the pointer's position before
    // the press.
    Pointer(e, QEvent::MouseMove, at, Qt::NoButton, modifiers);
    Pointer(e, QEvent::MouseButtonPress, at, button, modifiers);
    Pointer(e, QEvent::MouseButtonRelease, at, button, modifiers);
}

void Move(EditorFixture& e, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Pointer(e, QEvent::MouseMove, at, Qt::NoButton, modifiers);
}

// The pixels drawn over the picture.
QSet<std::pair<int, int>> Drawn(PictureBox* box) {
    // Scans every pixel of the layer, so two drawings can be compared as sets, whatever order they
    // were drawn in.
    QSet<std::pair<int, int>> set;
    const InvertLayer& layer = box->layer();
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (layer.isSet(x, y))
                set.insert({x, y});
    return set;
}

// The properties dialog, when it opens, filled with a name and OK pressed.
void NameNextHotSpot(const QString& name) {
    // Finishing an outline opens the properties dialog modally, so the handler is queued before OK
    // is clicked. It fills in the name and a priority of 1.
    OnNextModal([name](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(name);
        dialog->findChild<QLineEdit*>(QStringLiteral("txtPriority"))->setText(QStringLiteral("1"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
}

QRect Bounds(const HotSpotType& h) {
    // Each point is joined as a 1 x 1 rectangle, so right() and bottom() are the largest
    // coordinates themselves.
    QRect r(h.Points[0].X, h.Points[0].Y, 1, 1);
    for (int i = 0; i < h.NumPoints; ++i)
        r |= QRect(h.Points[i].X, h.Points[i].Y, 1, 1);
    return r;
}

// The square's four corners, clockwise from the top left.
const QList<QPoint> kCorners{{40, 40}, {159, 40}, {159, 159}, {40, 159}};

}  // namespace

class TestScissors : public QObject {
    Q_OBJECT
private slots:
    void init();
    void segmentFollowsTheEdge_data();
    void segmentFollowsTheEdge();
    void tracedSquareBecomesOneHotSpot();
    void closing_data();
    void closing();
    void keepsWithinTheRecord_data();
    void keepsWithinTheRecord();
    void takesBackTheLastPoint_data();
    void takesBackTheLastPoint();
    void hotSpotLimit();
    void offWithoutPicture();
    void missingModuleIsShown();

private:
    void load(EditorFixture& e, const QImage& picture = Square());
    // One folder serves every slot of this object; init checks that it was created before each
    // test.
    QTemporaryDir folder_;
};

void TestScissors::init() {
    QVERIFY(folder_.isValid());
}

void TestScissors::load(EditorFixture& e, const QImage& picture) {
    // Saves the picture to the folder and loads it into the editor; the load's prompts are then
    // dropped.
    e.loadPicture(picture, folder_.filePath(QStringLiteral("picture.png")));
    e.boxes.prompts.clear();
}

void TestScissors::segmentFollowsTheEdge_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("straight");
    QTest::newRow("along the edge") << int(Qt::NoModifier) << false;
    QTest::newRow("straight with Shift") << int(Qt::ShiftModifier) << true;
}

// Without Shift, the segment from (40, 40) to (159, 159) runs along two sides of 120 pixels each,
// which share a corner, for 239 pixels, and the test asks for at least 230. With Shift it is the
// straight diagonal, and only then is (100, 100), deep inside the square, drawn.
void TestScissors::segmentFollowsTheEdge() {
    QFETCH(int, modifiers);
    QFETCH(bool, straight);
    EditorFixture e;
    load(e);
    e.window().StartScissors();
    QCOMPARE(e.window().mode(), Mode::Scissors);
    // From one corner of the square to the opposite one.
    Click(e, {40, 40});
    Move(e, {159, 159}, Qt::KeyboardModifiers(modifiers));
    // The position and start labels show a leading space before the coordinates.
    QCOMPARE(e.label("lblPosition")->text(), QStringLiteral(" 159, 159"));
    QCOMPARE(e.label("lblStart")->text(), QStringLiteral(" 40, 40"));
    const QSet<std::pair<int, int>> drawn = Drawn(e.box());
    QVERIFY(drawn.contains({40, 40}));
    // The diagonal across the square's inside is drawn only when asked for.
    QCOMPARE(drawn.contains({100, 100}), straight);
    if (straight) {
        QCOMPARE(drawn.size(), 119);
        return;
    }
    // Along two of its sides, hugging them.
    QVERIFY2(drawn.size() >= 230, qPrintable(QString::number(drawn.size())));
    for (const auto& [x, y] : drawn)
        QVERIFY2(FromSide({x, y}) <= 2, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

// Three clicks are enough, because the traced path turns the corners itself. OK becomes available
// once there is an outline to accept. A click at (41, 41), within 3 px of the first point, closes
// the outline.
void TestScissors::tracedSquareBecomesOneHotSpot() {
    EditorFixture e;
    load(e);
    QAction* command = e.action("mnuScissors");
    QVERIFY(command->isEnabled());
    const int steps = e.document().undoStack()->count();
    command->trigger();
    QCOMPARE(e.window().mode(), Mode::Scissors);
    QVERIFY(!e.ok()->isEnabled());
    // One click on a corner and one further on each side: the path finds the corners itself.
    for (const QPoint& p : QList<QPoint>{{40, 40}, {159, 100}, {100, 159}})
        Click(e, p);
    QVERIFY(e.ok()->isEnabled());
    Click(e, {41, 41});
    QVERIFY(!e.window().scissorsMode()->capture()->isOpen());
    NameNextHotSpot(QStringLiteral("Square"));
    e.ok()->click();
    QCOMPARE(e.window().mode(), Mode::None);
    QCOMPARE(e.document().count(), 1);
    const HotSpotType& h = e.document().hotSpot(0);
    QCOMPARE(QString::fromStdString(h.Name).trimmed(), QStringLiteral("Square"));
    // Within a pixel or two of the square's sides, a few points for its four corners, closed by
    // a copy of the first.
    QVERIFY2(h.NumPoints >= 5 && h.NumPoints <= 12, qPrintable(QString::number(h.NumPoints)));
    QCOMPARE(h.Points[h.NumPoints - 1], h.Points[0]);
    const QRect bounds = Bounds(h);
    QVERIFY2(std::abs(bounds.left() - kSquare.left()) <= 2 &&
                 std::abs(bounds.top() - kSquare.top()) <= 2 &&
                 std::abs(bounds.right() - kSquare.right()) <= 2 &&
                 std::abs(bounds.bottom() - kSquare.bottom()) <= 2,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(bounds.x())
                            .arg(bounds.y())
                            .arg(bounds.width())
                            .arg(bounds.height())));
    for (int i = 0; i < h.NumPoints; ++i)
        QVERIFY(FromSide({h.Points[i].X, h.Points[i].Y}) <= 2);
    QVERIFY(e.window().statusStrip()->instruct()->text().startsWith(
        QStringLiteral("%1 points, within ").arg(h.NumPoints - 1)));
    // One step, which Undo takes back.
    QCOMPARE(e.document().undoStack()->count(), steps + 1);
    QVERIFY(e.action("mnuTestHotSpots")->isEnabled());
    QVERIFY(command->isEnabled());
    e.window().UndoCommand();
    QCOMPARE(e.document().count(), 0);
}

// The distances from (40, 40) are √5 ≈ 2.24, 3 and 3.2, so a click closes the outline up to 3 px
// away inclusive. The right button closes it from anywhere.
void TestScissors::closing_data() {
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("closes");
    QTest::newRow("a click near the first point") << QPointF(42, 41) << int(Qt::LeftButton) << true;
    QTest::newRow("a click 3 px from it") << QPointF(43, 40) << int(Qt::LeftButton) << true;
    QTest::newRow("a click 3.2 px from it") << QPointF(43.2, 40) << int(Qt::LeftButton) << false;
    QTest::newRow("the right button anywhere") << QPointF(100, 120) << int(Qt::RightButton) << true;
}

void TestScissors::closing() {
    QFETCH(QPointF, at);
    QFETCH(int, button);
    QFETCH(bool, closes);
    EditorFixture e;
    load(e);
    e.window().StartScissors();
    for (const QPoint& p : kCorners)
        Click(e, p);
    QCOMPARE(e.label("lblPoints")->text(), QStringLiteral("4"));
    Click(e, at, Qt::NoModifier, Qt::MouseButton(button));
    const EdgeCapture* capture = e.window().scissorsMode()->capture();
    QCOMPARE(capture->isOpen(), !closes);
    // As in Create: the closing copy of the first point counts.
    QCOMPARE(e.label("lblPoints")->text(), QStringLiteral("5"));
    QVERIFY(e.ok()->isEnabled());
    if (!closes)
        return;
    QCOMPARE(e.label("lblConnect")->text(), QStringLiteral("Connected"));
    // The square's outline, all of it and nothing else; further moves draw nothing.
    const QSet<std::pair<int, int>> drawn = Drawn(e.box());
    // Four sides of 120 pixels with four shared corners make 476 pixels, and the test asks for at
    // least 470.
    QVERIFY2(drawn.size() >= 470, qPrintable(QString::number(drawn.size())));
    for (const auto& [x, y] : drawn)
        QVERIFY(FromSide({x, y}) <= 2);
    // Once the outline is closed, the pointer no longer draws a preview segment.
    Move(e, {100, 100});
    QCOMPARE(Drawn(e.box()), drawn);
    const std::vector<HSPoint> outline = capture->outline();
    QCOMPARE(outline.front(), outline.back());
    QCOMPARE(outline.front(), (HSPoint{40, 40}));
}

// The eight clicks lie at 45° steps on the disc's radius; for example, step 0 gives (350, 200) and
// step 2 gives (200, 350). Both lists end with a copy of their first point to close the outline. A
// points value of −1 means no exact count is expected.
void TestScissors::keepsWithinTheRecord_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QList<QPoint>>("clicks");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("points");
    // A disc of radius 150: its edge, traced from eight points around it, is a staircase of
    // several hundred runs, within a pixel of far fewer points.
    const QImage disc = Ground(400, 400, [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(QPointF(200, 200), 150, 150);
    });
    QList<QPoint> around;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        around << QPoint(int(std::lround(200 + 150 * std::cos(a))),
                         int(std::lround(200 + 150 * std::sin(a))));
    }
    around << around.first();
    QTest::newRow("a traced circle") << disc << around << int(Qt::NoModifier) << -1;
    // More clicks than a record has points, each a straight segment: a zigzag.
    QList<QPoint> zigzag;
    // For example, i = 0 gives (20, 60) and i = 1 gives (23, 20); x runs from 20 to 377.
    for (int i = 0; i < 120; ++i)
        zigzag << QPoint(20 + 3 * i, i % 2 ? 20 : 60 + i);
    zigzag << zigzag.first();
    QTest::newRow("120 clicked points") << disc << zigzag << int(Qt::ShiftModifier) << MAX_POINTS;
}

// The captured outline holds more than MAX_RECORD_POINTS points before it is committed, so the
// saved hotspot must be reduced to fit its record. For the traced circle, every kept point must
// stay within 2.5 px of the radius 150.
void TestScissors::keepsWithinTheRecord() {
    QFETCH(QImage, picture);
    QFETCH(QList<QPoint>, clicks);
    QFETCH(int, modifiers);
    QFETCH(int, points);
    EditorFixture e;
    load(e, picture);
    e.window().StartScissors();
    for (const QPoint& p : clicks)
        Click(e, p, Qt::KeyboardModifiers(modifiers));
    const EdgeCapture* capture = e.window().scissorsMode()->capture();
    QVERIFY(!capture->isOpen());
    QVERIFY(capture->outline().size() > std::size_t(MAX_RECORD_POINTS));
    NameNextHotSpot(QStringLiteral("Many"));
    e.ok()->click();
    QCOMPARE(e.document().count(), 1);
    const HotSpotType& h = e.document().hotSpot(0);
    QVERIFY(h.NumPoints <= MAX_RECORD_POINTS);
    if (points > 0)
        QCOMPARE(int(h.NumPoints), points + 1);
    QCOMPARE(h.Points[h.NumPoints - 1], h.Points[0]);
    QVERIFY(e.window().statusStrip()->instruct()->text().startsWith(
        QStringLiteral("%1 points, within ").arg(h.NumPoints - 1)));
    if (modifiers == Qt::NoModifier)
        for (int i = 0; i < h.NumPoints; ++i) {
            const double r = std::hypot(h.Points[i].X - 200, h.Points[i].Y - 200);
            QVERIFY2(std::abs(r - 150) <= 2.5, qPrintable(QString::number(r)));
        }
}

void TestScissors::takesBackTheLastPoint_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier);
}

// Escape and Ctrl+Z both remove the last point together with its segment. After the third point is
// removed and the pointer returns to (159, 159), the drawing must equal the snapshot taken with
// two points. A closed outline reopens and keeps the closing copy as a point. Taking back every
// point empties the labels and the layer, but leaves the mode on and the document's undo history
// unchanged.
void TestScissors::takesBackTheLastPoint() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto press = [&](EditorFixture& e) {
        QTest::keyClick(e.box(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    EditorFixture e;
    load(e);
    const int steps = e.document().undoStack()->count();
    e.window().StartScissors();
    Click(e, {40, 40});
    Click(e, {159, 40});
    Move(e, {159, 159});
    const QSet<std::pair<int, int>> twoPoints = Drawn(e.box());
    Click(e, {159, 159});
    Move(e, {40, 159});
    QCOMPARE(e.label("lblPoints")->text(), QStringLiteral("3"));
    // The third point goes, and with it its segment: the drawing is as it was before it.
    press(e);
    QCOMPARE(e.window().scissorsMode()->capture()->anchorCount(), 2);
    QCOMPARE(e.label("lblPoints")->text(), QStringLiteral("2"));
    Move(e, {159, 159});
    QCOMPARE(Drawn(e.box()), twoPoints);
    // Closed, then reopened: the closing copy of the first point stays, and tracing goes on.
    Click(e, {40, 159});
    Click(e, {40, 159}, Qt::NoModifier, Qt::RightButton);
    QCOMPARE(e.label("lblConnect")->text(), QStringLiteral("Connected"));
    press(e);
    QVERIFY(e.window().scissorsMode()->capture()->isOpen());
    QCOMPARE(e.label("lblConnect")->text(), QStringLiteral("Unconnected"));
    QCOMPARE(e.label("lblPoints")->text(), QStringLiteral("4"));
    // Down to nothing, with OK off from one point on, and no step of the document taken back.
    for (int i = 0; i < 3; ++i)
        press(e);
    QCOMPARE(e.label("lblPoints")->text(), QStringLiteral("1"));
    QVERIFY(!e.ok()->isEnabled());
    press(e);
    QCOMPARE(e.window().scissorsMode()->capture()->anchorCount(), 0);
    QCOMPARE(e.label("lblPoints")->text(), QString());
    QCOMPARE(e.label("lblStart")->text(), QString());
    QVERIFY(Drawn(e.box()).isEmpty());
    QCOMPARE(e.window().mode(), Mode::Scissors);
    QCOMPARE(e.document().undoStack()->count(), steps);
}

// Filler triangles at y 30 to 38 lie above the square, away from the edge being traced. With Shift
// the segments are straight, and clicking the first corner again closes the outline, so the last
// hotspot allowed is added and every way to create more is turned off.
void TestScissors::hotSpotLimit() {
    EditorFixture e;
    load(e);
    for (int i = 0; i < CREATE_LIMIT_HOTSPOTS - 1; ++i)
        e.createHotSpot(QStringLiteral("H%1").arg(i), {{60, 30}, {70, 30}, {65, 38}});
    QAction* command = e.action("mnuScissors");
    QVERIFY(command->isEnabled());
    command->trigger();
    for (const QPoint& p : kCorners)
        Click(e, p, Qt::ShiftModifier);
    Click(e, kCorners.first(), Qt::ShiftModifier);
    NameNextHotSpot(QStringLiteral("Last"));
    e.ok()->click();
    QCOMPARE(e.document().count(), CREATE_LIMIT_HOTSPOTS);
    // As after the hundredth Create, no more are offered.
    QVERIFY(!e.action("mnuCreateHotSpot")->isEnabled());
    QVERIFY(!command->isEnabled());
    QVERIFY(!e.button("cmdScissors")->isEnabled());
    e.window().StartScissors();
    QCOMPARE(e.window().mode(), Mode::None);
}

// A blank area allows Create but not the scissors, which need a picture. A round trip through the
// inspector must not turn them on either. Once a picture is loaded, the command is on, its
// shortcut is used by no other action, and during the mode it, its button and Create stay off
// until Cancel.
void TestScissors::offWithoutPicture() {
    EditorFixture e;
    QAction* command = e.action("mnuScissors");
    QToolButton* button = e.button("cmdScissors");
    QVERIFY(!command->isEnabled());
    QVERIFY(!button->isEnabled());
    e.blankArea(200, 150);
    QVERIFY(e.action("mnuCreateHotSpot")->isEnabled());
    QVERIFY(!command->isEnabled());
    QVERIFY(!button->isEnabled());
    e.window().StartScissors();
    QCOMPARE(e.window().mode(), Mode::None);
    // Nor after the inspector, which switches the toolbar off and on again.
    e.createHotSpot(QStringLiteral("A"), {{10, 10}, {40, 10}, {25, 40}});
    e.window().StartInspect();
    e.window().listWindow()->okButton()->click();
    QCOMPARE(e.window().mode(), Mode::None);
    QVERIFY(!button->isEnabled());
    QVERIFY(!e.button("cmdWand")->isEnabled());
    load(e);
    QVERIFY(command->isEnabled());
    QVERIFY(button->isEnabled());
    // Its key is its own.
    const QKeySequence keys = command->shortcut();
    QVERIFY(!keys.isEmpty());
    for (QAction* other : e.window().findChildren<QAction*>())
        if (other != command)
            QVERIFY2(!other->shortcuts().contains(keys), qPrintable(other->objectName()));
    // While the scissors work, neither they nor Create are offered again.
    button->click();
    QCOMPARE(e.window().mode(), Mode::Scissors);
    QVERIFY(!command->isEnabled());
    QVERIFY(!button->isEnabled());
    QVERIFY(!e.action("mnuCreateHotSpot")->isEnabled());
    QVERIFY(e.cancel()->isVisible());
    QVERIFY(e.label("lblPosition")->isVisible());
    QCOMPARE(e.window().helpTopic(), MainWindow::TOPIC_CREATE);
    e.cancel()->click();
    QCOMPARE(e.window().mode(), Mode::None);
    QVERIFY(command->isEnabled());
    QVERIFY(!e.label("lblPosition")->isVisible());
}

void TestScissors::missingModuleIsShown() {
    EditorFixture e;
    load(e);
    QTemporaryDir empty;
    // Points the mode at an empty folder, so loading the module fails. The lambda captures the
    // folder by reference, and it is only called during the trigger below, while the folder still
    // exists.
    e.window().scissorsMode()->loadEngine = [&] { return LoadOutlineEngineFrom({empty.path()}); };
    e.action("mnuScissors")->trigger();
    // The mode does not start, and a single warning names the folder that was searched.
    QCOMPARE(e.window().mode(), Mode::None);
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(e.boxes.prompts[0].text,
             QStringLiteral("The outline tools need the module libhse-outline.so, which was not "
                            "found beside the program (looked in %1).")
                 .arg(empty.path()));
    QCOMPARE(e.boxes.prompts[0].icon, MsgIcon::Exclamation);
}

QTEST_MAIN(TestScissors)
#include "tst_scissors.moc"
