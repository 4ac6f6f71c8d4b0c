// The Edit mode on the real window: selecting, reshaping, moving and copying hotspots by
// pointer and keys, each change one step of the history.
#include <algorithm>

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/NumberText.h"
#include "core/PolygonEdit.h"
#include "editing/Document.h"
#include "editing/ViewTransform.h"
#include "shell/EditMode.h"
#include "shell/StatusStrip.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"

using namespace hse;
using namespace hse::test;

namespace {

// Mouse events on the picture box, as a hand makes them.
void Send(PictureBox* box, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent event(type, at, box->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(box, &event);
}

void Drag(EditorFixture& e, QPoint from, const QList<QPoint>& path) {
    e.move(from.x(), from.y());
    Send(e.box(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint& p : path)
        Send(e.box(), QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    Send(e.box(), QEvent::MouseButtonRelease, path.isEmpty() ? from : path.last(), Qt::LeftButton,
         Qt::NoButton);
}

// A click with modifier keys held, at a 1x view.
void ClickWith(EditorFixture& e, QPoint at, Qt::KeyboardModifiers mods) {
    e.move(at.x(), at.y());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), e.box()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, mods);
        QApplication::sendEvent(e.box(), &event);
    }
}

// A press, moves and (unless `release` is false) a release with modifier keys held.
void DragWith(EditorFixture& e, QPoint from, const QList<QPoint>& path, Qt::KeyboardModifiers mods,
              bool release = true) {
    e.move(from.x(), from.y());
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), e.box()->mapToGlobal(QPointF(at)), button, held, mods);
        QApplication::sendEvent(e.box(), &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint& p : path)
        send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    if (release)
        send(QEvent::MouseButtonRelease, path.isEmpty() ? from : path.last(), Qt::LeftButton,
             Qt::NoButton);
}

// The IDs of the selected hotspots, in order.
QList<int> SelectedIds(const Document& doc) {
    QList<int> ids;
    for (HotSpotKey key : doc.selection())
        ids << doc.hotSpot(key).ID;
    std::sort(ids.begin(), ids.end());
    return ids;
}

void DoubleClick(EditorFixture& e, QPoint at) {
    e.click(at.x(), at.y());
    Send(e.box(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    Send(e.box(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

std::vector<HSPoint> PointsOf(const HotSpotType& h) {
    return {h.Points.begin(), h.Points.begin() + h.NumPoints};
}

// A table of hotspots on a blank 200 x 150 area, in Edit mode.
void Start(EditorFixture& e, std::initializer_list<HotSpotType> spots) {
    e.blankArea(200, 150);
    for (const HotSpotType& h : spots)
        e.document().addHotSpot(h);
    e.window().StartEdit();
    QCOMPARE(e.window().mode(), Mode::Edit);
    // The application remembers the modifiers of the last key event; start with none held.
    QTest::keyRelease(e.box(), Qt::Key_Shift, Qt::NoModifier);
}

int Index(const Document& doc, int id) {
    for (int i = 0; i < doc.count(); ++i)
        if (doc.hotSpot(i).ID == id)
            return i;
    return -1;
}

EditMode& Mode_(EditorFixture& e) {
    return *e.window().editMode();
}

// The picture window at a zoom, scrolled to the picture's top-left corner.
void ZoomTo(EditorFixture& e, Zoom zoom) {
    e.window().pictureWindow()->zoomTo(zoom);
    e.box()->setOffset(QPoint(0, 0));
    QCOMPARE(e.box()->view().zoom(), zoom);
}

// Zooms of the form n/1 or 1/n, scrolled to (0, 0): the screen pixel where the marks of
// picture pixel p are drawn (the middle of its block above 1x, the one holding it below), and
// the picture pixel a screen pixel shows.
QPoint Shown(Zoom z, QPoint p) {
    return z.den == 1 ? p * z.num + QPoint(1, 1) * ((z.num - 1) / 2) : p / z.den;
}

QPoint Under(Zoom z, QPoint w) {
    return z.den == 1 ? QPoint(w.x() / z.num, w.y() / z.num) : w * z.den;
}

void AddZoomRows() {
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("den");
}

// A row for each kind of zoom: smaller than the picture, its actual size and larger.
void AddEveryZoom() {
    AddZoomRows();
    QTest::newRow("1/4x") << 1 << 4;
    QTest::newRow("1x") << 1 << 1;
    QTest::newRow("8x") << 8 << 1;
}

// The zoom of the current row of a table from AddZoomRows.
Zoom RowZoom() {
    QFETCH(int, num);
    QFETCH(int, den);
    return Zoom{num, den};
}

}  // namespace

class TestEditMode : public QObject {
    Q_OBJECT

private slots:
    void offeredWithTestAndInspect();
    void clicksSelectAndCycleByPriority();
    void vertexDragIsOneStepAndUndoRestoresEveryPoint();
    void escapeMidDragTakesItBack_data();
    void escapeMidDragTakesItBack();
    void insertAndRemoveAtTheLimits();
    void moveAndNudgeStayInTheArea();
    void snapping_data();
    void snapping();
    void shiftCarriedByTheEventTurnsSnappingOff();
    void duplicateAndDelete();
    void undoAndRedoBringBackTheSelection();
    void doubleClickInsideChangesProperties();
    void editedFileReadsBackTheSame();
    void clicksSelectAtEveryZoom_data();
    void clicksSelectAtEveryZoom();
    void marksKeepTheirScreenSize_data();
    void marksKeepTheirScreenSize();
    void dragsLandOnThePixelUnderThePointer_data();
    void dragsLandOnThePixelUnderThePointer();
    void doubleClickAt8xInsertsThePixelUnderThePointer();
    void clicksWithModifiersSelectSeveral_data();
    void clicksWithModifiersSelectSeveral();
    void selectionRectangle_data();
    void selectionRectangle();
    void selectAllAndEscape();
    void groupMoveStaysInTheAreaAsOneBlock_data();
    void groupMoveStaysInTheAreaAsOneBlock();
    void wholeHotSpotMovesSnap();
    void groupStepsRestoreTheSelection_data();
    void groupStepsRestoreTheSelection();
    void cornerStepsAndCoordinates();
};

void TestEditMode::offeredWithTestAndInspect() {
    EditorFixture e;
    QVERIFY(!e.action("mnuEditHotSpots")->isEnabled() && !e.button("cmdEdit")->isEnabled());
    e.blankArea(200, 150);
    e.createHotSpot(QStringLiteral("Cup"), {{10, 10}, {40, 10}, {25, 40}});
    QVERIFY(e.action("mnuEditHotSpots")->isEnabled() && e.button("cmdEdit")->isEnabled());
    QCOMPARE(e.button("cmdEdit")->accessibleName(), QStringLiteral("Edit Hotspots"));
    QVERIFY(!e.button("cmdEdit")->accessibleDescription().isEmpty());
    // In the mode the editing group is off, and OK leaves it as Test's OK does.
    e.action("mnuEditHotSpots")->trigger();
    QCOMPARE(e.window().mode(), Mode::Edit);
    QVERIFY(!e.action("mnuTestHotSpots")->isEnabled() && !e.action("mnuEditHotSpots")->isEnabled());
    QCOMPARE(e.window().helpTopic(), MainWindow::TOPIC_EDIT);
    e.ok()->click();
    QCOMPARE(e.window().mode(), Mode::None);
    QVERIFY(e.action("mnuEditHotSpots")->isEnabled() && e.action("mnuTestHotSpots")->isEnabled());
    // Escape on the picture leaves too.
    e.window().StartEdit();
    e.key(Qt::Key_Escape);
    QCOMPARE(e.window().mode(), Mode::None);
}

void TestEditMode::clicksSelectAndCycleByPriority() {
    EditorFixture e;
    // Three overlap at (25, 25): Bee wins by priority, then Ant, then the never-winning Cat.
    Start(e, {Square("Ant", 10, 10, 30, 5, 1), Square("Bee", 20, 20, 30, 2, 2),
              Square("Cat", 0, 0, 60, 999, 3), Square("Dot", 120, 100, 10, 1, 4)});
    const Document& doc = e.document();
    QStringList picked;
    for (int i = 0; i < 4; ++i) {
        e.click(25, 25);
        picked << QString::fromStdString(Trim(doc.hotSpot(Mode_(e).selected()).Name));
    }
    QCOMPARE(picked, (QStringList{"Bee", "Ant", "Cat", "Bee"}));
    QCOMPARE(e.window().statusStrip()->selection()->text(),
             QStringLiteral("Selected: Bee\nID 2, priority 2"));
    // Elsewhere a click starts over by the rule; where there is nothing it clears.
    e.click(125, 105);
    QCOMPARE(Mode_(e).selected(), Index(doc, 4));
    e.click(5, 5);  // only the never-winning Cat: the hit test finds nothing
    QCOMPARE(Mode_(e).selected(), -1);
    QCOMPARE(e.window().statusStrip()->selection()->text(), QStringLiteral("No hotspot selected"));
}

void TestEditMode::vertexDragIsOneStepAndUndoRestoresEveryPoint() {
    EditorFixture e;
    Start(e, {Square("Ant", 10, 10, 30, 1, 1)});
    Document& doc = e.document();
    const std::vector<HSPoint> before = PointsOf(doc.hotSpot(0));
    QUndoStack* stack = doc.undoStack();
    const int steps = stack->count();
    e.click(20, 20);
    QCOMPARE(Mode_(e).selected(), 0);
    Drag(e, {40, 40}, {{45, 42}, {50, 47}, {60, 55}});
    QCOMPARE(doc.hotSpot(0).Points[2], (HSPoint{60, 55}));
    QCOMPARE(stack->count(), steps + 1);
    // A second drag of the same vertex is a step of its own.
    Drag(e, {60, 55}, {{62, 56}, {64, 58}});
    QCOMPARE(doc.hotSpot(0).Points[2], (HSPoint{64, 58}));
    QCOMPARE(stack->count(), steps + 2);
    // Ctrl+Z works in the mode, and the handles follow.
    QVERIFY(e.action("mnuUndo")->isEnabled());
    e.action("mnuUndo")->trigger();
    QCOMPARE(doc.hotSpot(0).Points[2], (HSPoint{60, 55}));
    e.action("mnuUndo")->trigger();
    QCOMPARE(PointsOf(doc.hotSpot(0)), before);
    QCOMPARE(Mode_(e).selected(), 0);
    // Dragging vertex 0 keeps the closing copy with it.
    Drag(e, {10, 10}, {{5, 3}});
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{5, 3}));
    QCOMPARE(doc.hotSpot(0).Points[4], (HSPoint{5, 3}));
}

void TestEditMode::escapeMidDragTakesItBack_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<bool>("toWindow");  // Escape reaches the main window, not the picture
    QTest::newRow("corner") << QPoint(40, 40) << QList<QPoint>{{45, 42}, {60, 55}} << false;
    QTest::newRow("corner, snapping to Bee")
        << QPoint(40, 40) << QList<QPoint>{{70, 70}, {99, 99}} << false;
    QTest::newRow("whole hotspot") << QPoint(20, 20) << QList<QPoint>{{25, 30}, {50, 60}} << false;
    QTest::newRow("pressed, not yet moved") << QPoint(40, 40) << QList<QPoint>{} << false;
    QTest::newRow("corner, focus on the main window")
        << QPoint(40, 40) << QList<QPoint>{{60, 55}} << true;
}

void TestEditMode::escapeMidDragTakesItBack() {
    QFETCH(QPoint, from);
    QFETCH(QList<QPoint>, path);
    QFETCH(bool, toWindow);
    EditorFixture e;
    Start(e, {Square("Ant", 10, 10, 30, 1, 1), Square("Bee", 100, 100, 30, 1, 2)});
    Document& doc = e.document();
    QUndoStack* stack = doc.undoStack();
    e.click(20, 20);
    QCOMPARE(Mode_(e).selected(), Index(doc, 1));
    // An earlier drag of the same hotspot, which the cancelled one must not take with it.
    Drag(e, {10, 10}, {{8, 9}});
    doc.setModified(false);
    const HotSpotType before = doc.hotSpot(Index(doc, 1));
    const int steps = stack->count();
    const QString undoText = stack->undoText();

    e.move(from.x(), from.y());
    Send(e.box(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint& p : path)
        Send(e.box(), QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    if (toWindow)
        QTest::keyClick(&e.window(), Qt::Key_Escape);
    else
        e.key(Qt::Key_Escape);
    QCOMPARE(e.window().mode(), Mode::Edit);
    QCOMPARE(doc.hotSpot(Index(doc, 1)), before);
    QVERIFY(!Mode_(e).snapTarget());
    // Moves with the button still down drag nothing; the release selects nothing else.
    Send(e.box(), QEvent::MouseMove, QPoint(70, 20), Qt::NoButton, Qt::LeftButton);
    Send(e.box(), QEvent::MouseButtonRelease, QPoint(70, 20), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(doc.hotSpot(Index(doc, 1)), before);
    QCOMPARE(Mode_(e).selected(), Index(doc, 1));
    // No step was left, and the document is as saved.
    QCOMPARE(stack->count(), steps);
    QCOMPARE(stack->index(), steps);
    QCOMPARE(stack->undoText(), undoText);
    QVERIFY(!stack->canRedo());
    QVERIFY(!doc.isModified());
    // The earlier drag is still one step back.
    e.action("mnuUndo")->trigger();
    QCOMPARE(doc.hotSpot(Index(doc, 1)).Points[0], (HSPoint{10, 10}));
    e.action("mnuRedo")->trigger();
    // With no drag in progress, Escape clears the selection, and then leaves the mode.
    e.key(Qt::Key_Escape);
    QCOMPARE(e.window().mode(), Mode::Edit);
    QVERIFY(doc.selection().isEmpty());
    e.key(Qt::Key_Escape);
    QCOMPARE(e.window().mode(), Mode::None);
}

void TestEditMode::insertAndRemoveAtTheLimits() {
    EditorFixture e;
    HotSpotType full = Square("Full", 10, 100, 0, 1, 1);
    full.NumPoints = MAX_RECORD_POINTS;
    for (int i = 0; i < MAX_POINTS; ++i)
        full.Points[i] = {10 + i % 50 * 2, i < 50 ? 100 : 140};
    // A closed strip: along the top, back along the bottom.
    for (int i = 50; i < MAX_POINTS; ++i)
        full.Points[i] = {10 + (MAX_POINTS - 1 - i) * 2, 140};
    full.Points[MAX_POINTS] = full.Points[0];
    HotSpotType three = Square("Three", 10, 10, 40, 1, 2);
    three.NumPoints = 4;
    three.Points[2] = {30, 50};
    three.Points[3] = three.Points[0];
    Start(e, {full, three});
    Document& doc = e.document();
    const int f = Index(doc, 1), t = Index(doc, 2);

    // A double click on an edge of the triangle adds a vertex there; Delete takes it away.
    e.click(30, 20);
    QCOMPARE(Mode_(e).selected(), t);
    DoubleClick(e, {30, 10});
    QCOMPARE(int(doc.hotSpot(t).NumPoints), 5);
    QCOMPARE(doc.hotSpot(t).Points[1], (HSPoint{30, 10}));
    QCOMPARE(Mode_(e).selectedVertex(), 1);
    e.key(Qt::Key_Delete);
    QCOMPARE(int(doc.hotSpot(t).NumPoints), 4);
    QVERIFY(e.boxes.prompts.isEmpty());
    // Three vertices are the least.
    e.click(50, 10);
    QCOMPARE(Mode_(e).selectedVertex(), 1);
    e.key(Qt::Key_Backspace);
    QCOMPARE(int(doc.hotSpot(t).NumPoints), 4);
    QCOMPARE(e.boxes.prompts.size(), 1);
    QVERIFY(e.boxes.prompts[0].text.contains(QStringLiteral("three")));

    // 101 points are the most.
    e.click(50, 120);
    QCOMPARE(Mode_(e).selected(), f);
    const int steps = doc.undoStack()->count();
    DoubleClick(e, {10, 120});
    QCOMPARE(int(doc.hotSpot(f).NumPoints), MAX_RECORD_POINTS);
    QCOMPARE(doc.undoStack()->count(), steps);
    QCOMPARE(e.boxes.prompts.size(), 2);
    QCOMPARE(e.boxes.prompts[1].icon, MsgIcon::Exclamation);
}

void TestEditMode::moveAndNudgeStayInTheArea() {
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 30, 1, 1)});
    Document& doc = e.document();
    QUndoStack* stack = doc.undoStack();
    e.click(30, 30);
    // Dragged far past the left and top: the shape stops at the border, undeformed.
    Drag(e, {30, 30}, {{10, 10}, {-40, -50}});
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{0, 0}));
    QCOMPARE(doc.hotSpot(0).Points[2], (HSPoint{30, 30}));
    const int steps = stack->count();
    // A run of nudges is one step; Shift moves by ten; the far border holds.
    QTest::keyClick(e.box(), Qt::Key_Right);
    QTest::keyClick(e.box(), Qt::Key_Down);
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{1, 1}));
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(e.box(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(doc.hotSpot(0).Points[2], (HSPoint{199, 31}));
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{169, 1}));
    QCOMPARE(stack->count(), steps + 1);
    stack->undo();
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{0, 0}));
}

void TestEditMode::snapping_data() {
    AddZoomRows();
    QTest::addColumn<QPoint>("off");  // where the drag ends, in screen pixels from Bee's corner
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("kind");  // -1 none, else SnapTarget::Kind
    const int vertex = int(SnapTarget::Kind::Vertex), edge = int(SnapTarget::Kind::Edge);
    QTest::newRow("vertex within 6") << 1 << 1 << QPoint(-3, 2) << false << vertex;
    QTest::newRow("edge within 6") << 1 << 1 << QPoint(-3, 10) << false << edge;
    QTest::newRow("too far") << 1 << 1 << QPoint(-10, 10) << false << -1;
    QTest::newRow("Shift turns it off") << 1 << 1 << QPoint(-3, 2) << true << -1;
    // The distance is counted in screen pixels, whatever the zoom.
    QTest::newRow("1/4x within 6") << 1 << 4 << QPoint(-5, 0) << false << vertex;
    QTest::newRow("1/4x beyond 6") << 1 << 4 << QPoint(-7, 0) << false << -1;
    QTest::newRow("1x within 6") << 1 << 1 << QPoint(-5, 0) << false << vertex;
    QTest::newRow("1x beyond 6") << 1 << 1 << QPoint(-7, 0) << false << -1;
    QTest::newRow("8x within 6") << 8 << 1 << QPoint(-5, 0) << false << vertex;
    QTest::newRow("8x beyond 6") << 8 << 1 << QPoint(-7, 0) << false << -1;
}

void TestEditMode::snapping() {
    const Zoom zoom = RowZoom();
    QFETCH(QPoint, off);
    QFETCH(bool, shift);
    QFETCH(int, kind);
    EditorFixture e;
    Start(e, {Square("Ant", 10, 10, 20, 1, 1), Square("Bee", 50, 10, 20, 1, 2)});
    ZoomTo(e, zoom);
    Document& doc = e.document();
    const int a = Index(doc, 1);
    const QPoint inside = Shown(zoom, {20, 20});
    e.click(inside.x(), inside.y());
    QCOMPARE(Mode_(e).selected(), a);
    // Ant's vertex 1 (30, 10) dragged down first, then towards Bee's corner (50, 10) from the
    // left; the marker is looked at before letting go.
    const QPoint corner = Shown(zoom, {50, 10});
    const QPoint to = corner + off;
    const QPoint from = Shown(zoom, {30, 10});
    if (shift)
        QTest::keyPress(e.box(), Qt::Key_Shift, Qt::ShiftModifier);
    e.move(from.x(), from.y());
    Send(e.box(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(e.box(), QEvent::MouseMove, Shown(zoom, {30, 20}), Qt::NoButton, Qt::LeftButton);
    Send(e.box(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    const std::optional<SnapTarget> snap = Mode_(e).snapTarget();
    QCOMPARE(snap ? int(snap->kind) : -1, kind);
    if (kind == int(SnapTarget::Kind::Vertex)) {
        // The marker's dot is on the screen pixel where Bee's corner is drawn.
        const QImage shown = e.box()->grab().toImage();
        QCOMPARE(QColor(shown.pixel(corner)), QColor(0xff, 0x40, 0xc0));
    }
    Send(e.box(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    if (shift)
        QTest::keyRelease(e.box(), Qt::Key_Shift, Qt::NoModifier);
    // On Bee's corner, on its left edge at the pointer's row, or on the pixel under the pointer.
    const QPoint under = Under(zoom, to);
    const QPoint expected = kind == int(SnapTarget::Kind::Vertex) ? QPoint(50, 10)
                            : kind == int(SnapTarget::Kind::Edge) ? QPoint(50, under.y())
                                                                  : under;
    QCOMPARE(doc.hotSpot(a).Points[1], (HSPoint{expected.x(), expected.y()}));
    QVERIFY(!Mode_(e).snapTarget());
}

// The picture box hands the mode the whole event: Shift that only the mouse events carry
// (as input made by another program has it) is Shift held.
void TestEditMode::shiftCarriedByTheEventTurnsSnappingOff() {
    EditorFixture e;
    Start(e, {Square("Ant", 10, 10, 20, 1, 1), Square("Bee", 50, 10, 20, 1, 2)});
    e.click(20, 20);
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, e.box()->mapToGlobal(QPointF(at)), button, held,
                          Qt::ShiftModifier);
        QApplication::sendEvent(e.box(), &event);
    };
    send(QEvent::MouseButtonPress, {30, 10}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {30, 20}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, {47, 12}, Qt::NoButton, Qt::LeftButton);  // 3 from Bee's corner
    QVERIFY(!Mode_(e).snapTarget());
    send(QEvent::MouseButtonRelease, {47, 12}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(e.document().hotSpot(Index(e.document(), 1)).Points[1], (HSPoint{47, 12}));
}

void TestEditMode::duplicateAndDelete() {
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 30, 7, 1)});
    Document& doc = e.document();
    e.click(30, 30);
    QTest::keyClick(e.box(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(doc.count(), 2);
    const int copy = Mode_(e).selected();
    QVERIFY(copy >= 0 && doc.hotSpot(copy).ID != 1);
    QCOMPARE(Trim(doc.hotSpot(copy).Name), std::string("Ant copy"));
    QCOMPARE(int(doc.hotSpot(copy).Priority), 7);
    QCOMPARE(doc.hotSpot(copy).Points[0], (HSPoint{30, 30}));
    // Delete asks first; No keeps it, Yes removes it.
    e.boxes.answers << MsgResult::No;
    e.key(Qt::Key_Delete);
    QCOMPARE(doc.count(), 2);
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(e.boxes.prompts[0].text, QStringLiteral("Are you sure you want to delete Ant copy?"));
    QCOMPARE(e.boxes.prompts[0].buttons, MsgButtons::YesNo);
    QCOMPARE(e.boxes.prompts[0].icon, MsgIcon::Question);
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Warning!"));
    e.boxes.answers << MsgResult::Yes;
    e.key(Qt::Key_Delete);
    QCOMPARE(doc.count(), 1);
    QCOMPARE(Mode_(e).selected(), -1);
    // Deleting the last one leaves Test, Inspect and Edit off after the mode.
    e.click(30, 30);
    e.boxes.answers << MsgResult::Yes;
    e.key(Qt::Key_Delete);
    QCOMPARE(doc.count(), 0);
    e.ok()->click();
    QVERIFY(!e.action("mnuEditHotSpots")->isEnabled() && !e.action("mnuTestHotSpots")->isEnabled());
}

// The selection is part of each step: undoing a delete selects the hotspot again, undoing a
// duplicate selects the original, and redo selects what the step left selected.
void TestEditMode::undoAndRedoBringBackTheSelection() {
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 30, 7, 1), Square("Bee", 100, 20, 30, 2, 2)});
    Document& doc = e.document();
    QLabel* line = e.window().statusStrip()->selection();
    QVERIFY(line->isVisible());
    e.click(30, 30);
    QTest::keyClick(e.box(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(Trim(doc.hotSpot(Mode_(e).selected()).Name), std::string("Ant copy"));
    e.boxes.answers << MsgResult::Yes;
    e.key(Qt::Key_Delete);
    QCOMPARE(Mode_(e).selected(), -1);
    QUndoStack* stack = doc.undoStack();
    stack->undo();  // the copy is back, selected
    QCOMPARE(Trim(doc.hotSpot(Mode_(e).selected()).Name), std::string("Ant copy"));
    QVERIFY(line->text().startsWith(QStringLiteral("Selected: Ant copy")));
    stack->undo();  // the copy is gone; Ant was selected before it
    QCOMPARE(Mode_(e).selected(), Index(doc, 1));
    QCOMPARE(line->text(), QStringLiteral("Selected: Ant\nID 1, priority 7"));
    stack->redo();
    QCOMPARE(Trim(doc.hotSpot(Mode_(e).selected()).Name), std::string("Ant copy"));
    stack->redo();
    QCOMPARE(Mode_(e).selected(), -1);
    QCOMPARE(line->text(), QStringLiteral("No hotspot selected"));
    // Leaving the mode takes the line away and leaves nothing selected.
    e.ok()->click();
    QVERIFY(!line->isVisible());
    QVERIFY(doc.selection().isEmpty());
}

void TestEditMode::doubleClickInsideChangesProperties() {
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 30, 7, 1)});
    Document& doc = e.document();
    const int steps = doc.undoStack()->count();
    OnNextModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(QStringLiteral("Bat"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    e.click(30, 30);
    DoubleClick(e, {30, 30});
    QCOMPARE(Trim(doc.hotSpot(0).Name), std::string("Bat"));
    QCOMPARE(doc.undoStack()->count(), steps + 1);
    QCOMPARE(Mode_(e).selected(), 0);
    QVERIFY(e.window().statusStrip()->selection()->text().contains(QStringLiteral("Bat")));
}

void TestEditMode::editedFileReadsBackTheSame() {
    QTemporaryDir dir;
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 30, 1, 1), Square("Bee", 100, 20, 30, 1, 2)});
    Document& doc = e.document();
    e.click(30, 30);
    Drag(e, {50, 50}, {{70, 80}});
    DoubleClick(e, {35, 20});
    QTest::keyClick(e.box(), Qt::Key_Left, Qt::ShiftModifier);
    e.click(110, 30);
    Drag(e, {110, 30}, {{120, 45}});
    const std::string path = dir.filePath(QStringLiteral("edited.hsp")).toStdString();
    doc.setFilePath(path);
    const SaveOutcome saved = doc.save();
    QVERIFY(saved.written && saved.errors.empty());
    Document read;
    QCOMPARE(read.read(path), 0);
    QCOMPARE(read.count(), doc.count());
    for (int i = 0; i < doc.count(); ++i)
        QCOMPARE(PointsOf(read.hotSpot(i)), PointsOf(doc.hotSpot(i)));
    QCOMPARE(int(doc.hotSpot(0).NumPoints), 6);
}

void TestEditMode::clicksSelectAtEveryZoom_data() {
    AddEveryZoom();
}

void TestEditMode::clicksSelectAtEveryZoom() {
    const Zoom zoom = RowZoom();
    EditorFixture e;
    // Ant and Bee overlap round (70, 65), well away from their corners and edges even at 1/4x.
    Start(e, {Square("Ant", 10, 10, 80, 1, 1), Square("Bee", 50, 40, 80, 2, 2),
              Square("Dot", 150, 120, 20, 1, 3)});
    ZoomTo(e, zoom);
    const Document& doc = e.document();
    auto clickOn = [&](QPoint pixel) {
        const QPoint w = Shown(zoom, pixel);
        e.click(w.x(), w.y());
        return Mode_(e).selected();
    };
    QCOMPARE(clickOn({160, 130}), Index(doc, 3));
    QCOMPARE(clickOn({70, 65}), Index(doc, 1));
    QCOMPARE(clickOn({70, 65}), Index(doc, 2));  // again at the same place: the next one
    QCOMPARE(clickOn({190, 20}), -1);
}

void TestEditMode::marksKeepTheirScreenSize_data() {
    AddEveryZoom();
}

void TestEditMode::marksKeepTheirScreenSize() {
    const Zoom zoom = RowZoom();
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 40, 1, 1)});
    ZoomTo(e, zoom);
    PictureBox* box = e.box();
    const QPoint w = Shown(zoom, {40, 40});
    e.click(w.x(), w.y());
    QCOMPARE(Mode_(e).selected(), 0);
    // The marks are what the mode draws over the view (the hotspots' own fills and outlines
    // are under them either way).
    const auto marksPainter = box->overlayPainter;
    box->overlayPainter = nullptr;
    const QImage plain = Painted(box);
    box->overlayPainter = marksPainter;
    const QPoint topLeft = Shown(zoom, {20, 20}), bottomRight = Shown(zoom, {60, 60});
    const QList<QPoint> corners{topLeft, QPoint(bottomRight.x(), topLeft.y()), bottomRight,
                                QPoint(topLeft.x(), bottomRight.y())};
    const int half = EditMode::HANDLE_HALF;
    const QList<QPoint> marks = Changed(box, plain);
    // The outline is one screen pixel wide, on the rows and columns of the corners, and the
    // handles are squares of the same screen size at every zoom.
    for (const QPoint& p : marks) {
        bool onHandle = false;
        for (const QPoint& c : corners)
            onHandle |= qAbs(p.x() - c.x()) <= half && qAbs(p.y() - c.y()) <= half;
        const bool onOutline = p.x() == topLeft.x() || p.x() == bottomRight.x() ||
                               p.y() == topLeft.y() || p.y() == bottomRight.y();
        QVERIFY2(onHandle || onOutline, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }
    for (const QPoint& c : corners) {
        QVERIFY(marks.contains(c + QPoint(-half, -half)));
        QVERIFY(marks.contains(c + QPoint(half, half)));
    }
}

void TestEditMode::dragsLandOnThePixelUnderThePointer_data() {
    AddZoomRows();
    QTest::addColumn<int>("grab");  // screen pixels from vertex 0's handle, into the hotspot
    QTest::addColumn<bool>("vertex");
    QTest::addColumn<QPoint>("to");  // where the drag ends, in screen pixels
    QTest::newRow("1/4x handle") << 1 << 4 << 2 << true << QPoint(2, 3);
    QTest::newRow("1/4x inside") << 1 << 4 << 5 << false << QPoint(12, 11);
    QTest::newRow("1x handle") << 1 << 1 << 3 << true << QPoint(7, 9);
    QTest::newRow("1x inside") << 1 << 1 << 5 << false << QPoint(40, 31);
    QTest::newRow("8x handle") << 8 << 1 << 3 << true << QPoint(8 * 55 + 6, 8 * 47 + 1);
    QTest::newRow("8x inside") << 8 << 1 << 6 << false << QPoint(8 * 25 + 7, 8 * 21);
}

void TestEditMode::dragsLandOnThePixelUnderThePointer() {
    const Zoom zoom = RowZoom();
    QFETCH(int, grab);
    QFETCH(bool, vertex);
    QFETCH(QPoint, to);
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 100, 1, 1)});
    ZoomTo(e, zoom);
    Document& doc = e.document();
    const QPoint inside = Shown(zoom, {70, 70});
    e.click(inside.x(), inside.y());
    QCOMPARE(Mode_(e).selected(), 0);
    const std::vector<HSPoint> before = PointsOf(doc.hotSpot(0));
    const QPoint from = Shown(zoom, {20, 20}) + QPoint(grab, grab);
    Drag(e, from, {from + QPoint(1, 1) * qMax(1, zoom.num / 2), to});
    const QPoint at = Under(zoom, to);
    if (vertex) {
        // The vertex, and the closing copy with it, go to the picture pixel under the pointer.
        QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{at.x(), at.y()}));
        QCOMPARE(doc.hotSpot(0).Points[4], (HSPoint{at.x(), at.y()}));
        QCOMPARE(doc.hotSpot(0).Points[2], before[2]);
    } else {
        // The whole hotspot moves by the picture pixels between press and release.
        const QPoint by = at - Under(zoom, from);
        QVERIFY(!by.isNull());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(doc.hotSpot(0).Points[i],
                     (HSPoint{before[i].X + by.x(), before[i].Y + by.y()}));
    }
}

void TestEditMode::doubleClickAt8xInsertsThePixelUnderThePointer() {
    const Zoom zoom{8, 1};
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 40, 1, 1)});
    ZoomTo(e, zoom);
    Document& doc = e.document();
    const QPoint inside = Shown(zoom, {40, 40});
    e.click(inside.x(), inside.y());
    QCOMPARE(Mode_(e).selected(), 0);
    // On the top edge's screen row, at the last screen column of picture column 33.
    DoubleClick(e, Shown(zoom, {33, 20}) + QPoint(4, 0));
    QCOMPARE(int(doc.hotSpot(0).NumPoints), 6);
    QCOMPARE(doc.hotSpot(0).Points[1], (HSPoint{33, 20}));
    QCOMPARE(Mode_(e).selectedVertex(), 1);
}

namespace {

// Three apart and one under Bee: Ant (10..30), Bee (50..70), Cat (90..110) along the top,
// and Dot (55..65) inside Bee, lower priority.
void StartFour(EditorFixture& e) {
    Start(e, {Square("Ant", 10, 10, 20, 1, 1), Square("Bee", 50, 10, 20, 1, 2),
              Square("Cat", 90, 10, 20, 1, 3), Square("Dot", 55, 15, 10, 5, 4)});
}

}  // namespace

void TestEditMode::clicksWithModifiersSelectSeveral_data() {
    QTest::addColumn<QList<QPoint>>("clicks");
    QTest::addColumn<QList<int>>("modifiers");  // Qt::KeyboardModifiers of each click
    QTest::addColumn<QList<int>>("selected");   // IDs
    QTest::addColumn<QString>("line");
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("a click selects one") << QList<QPoint>{{20, 20}} << QList<int>{none}
                                         << QList<int>{1} << "Selected: Ant\nID 1, priority 1";
    QTest::newRow("Shift+click adds")
        << QList<QPoint>{{20, 20}, {100, 20}} << QList<int>{none, shift} << QList<int>{1, 3}
        << "2 hotspots selected";
    QTest::newRow("Shift+click at an overlap adds the next under the pointer")
        << QList<QPoint>{{60, 20}, {60, 20}} << QList<int>{none, shift} << QList<int>{2, 4}
        << "2 hotspots selected";
    QTest::newRow("Ctrl+click takes one in")
        << QList<QPoint>{{20, 20}, {100, 20}} << QList<int>{none, ctrl} << QList<int>{1, 3}
        << "2 hotspots selected";
    QTest::newRow("Ctrl+click takes one out")
        << QList<QPoint>{{20, 20}, {100, 20}, {20, 20}} << QList<int>{none, shift, ctrl}
        << QList<int>{3} << "Selected: Cat\nID 3, priority 1";
    QTest::newRow("a plain click after a group selects one")
        << QList<QPoint>{{20, 20}, {100, 20}, {52, 28}} << QList<int>{none, shift, none}
        << QList<int>{2} << "Selected: Bee\nID 2, priority 1";
    QTest::newRow("Shift+click where nothing is keeps the selection")
        << QList<QPoint>{{20, 20}, {100, 20}, {150, 120}} << QList<int>{none, shift, shift}
        << QList<int>{1, 3} << "2 hotspots selected";
    QTest::newRow("a click where nothing is clears")
        << QList<QPoint>{{20, 20}, {100, 20}, {150, 120}} << QList<int>{none, shift, none}
        << QList<int>{} << "No hotspot selected";
    QTest::newRow("three by Shift")
        << QList<QPoint>{{20, 20}, {52, 12}, {100, 20}} << QList<int>{shift, shift, shift}
        << QList<int>{1, 2, 3} << "3 hotspots selected";
}

void TestEditMode::clicksWithModifiersSelectSeveral() {
    QFETCH(QList<QPoint>, clicks);
    QFETCH(QList<int>, modifiers);
    QFETCH(QList<int>, selected);
    QFETCH(QString, line);
    EditorFixture e;
    StartFour(e);
    for (int i = 0; i < clicks.size(); ++i)
        ClickWith(e, clicks[i], Qt::KeyboardModifiers(modifiers[i]));
    QCOMPARE(SelectedIds(e.document()), selected);
    QCOMPARE(e.window().statusStrip()->selection()->text(), line);
    // Handles and corner editing are for one hotspot alone.
    QCOMPARE(Mode_(e).selected() >= 0, selected.size() == 1);
    // The Hotspots panel shows the same selection.
    QCOMPARE(int(e.document().selection().size()), int(selected.size()));
}

void TestEditMode::selectionRectangle_data() {
    QTest::addColumn<QList<QPoint>>("path");  // from an empty place
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<int>>("selected");
    QTest::newRow("wholly inside")
        << QList<QPoint>{{5, 5}, {40, 30}, {75, 35}} << int(Qt::NoModifier) << QList<int>{1, 2, 4};
    QTest::newRow("partly inside is not taken")
        << QList<QPoint>{{5, 5}, {60, 35}} << int(Qt::NoModifier) << QList<int>{1};
    QTest::newRow("with Alt, touched is taken")
        << QList<QPoint>{{5, 5}, {52, 35}} << int(Qt::AltModifier) << QList<int>{1, 2};
    QTest::newRow("drawn backwards")
        << QList<QPoint>{{75, 35}, {5, 5}} << int(Qt::NoModifier) << QList<int>{1, 2, 4};
    QTest::newRow("with Shift, added to Cat")
        << QList<QPoint>{{5, 5}, {35, 35}} << int(Qt::ShiftModifier) << QList<int>{1, 3};
    QTest::newRow("nothing inside")
        << QList<QPoint>{{5, 40}, {150, 100}} << int(Qt::NoModifier) << QList<int>{};
}

void TestEditMode::selectionRectangle() {
    QFETCH(QList<QPoint>, path);
    QFETCH(int, modifiers);
    QFETCH(QList<int>, selected);
    EditorFixture e;
    StartFour(e);
    Document& doc = e.document();
    e.click(100, 20);  // Cat
    const int steps = doc.undoStack()->count();
    const QPoint from = path.takeFirst();
    DragWith(e, from, path, Qt::KeyboardModifiers(modifiers), false);
    // While the button is down the rectangle shows, and the selection follows it.
    QCOMPARE(Mode_(e).band(), QRect(from, path.last()).normalized());
    QCOMPARE(SelectedIds(doc), selected);
    // Its top side: white dashes over black.
    const QImage shown = e.box()->grab().toImage();
    const QPoint corner = QRect(from, path.last()).normalized().topLeft();
    QSet<QRgb> side;
    for (int x = 0; x < 8; ++x)
        side.insert(shown.pixel(corner + QPoint(x, 0)) & 0xffffff);
    QCOMPARE(side, (QSet<QRgb>{0x000000, 0xffffff}));
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(path.last()),
                   e.box()->mapToGlobal(QPointF(path.last())), Qt::LeftButton, Qt::NoButton,
                   Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(e.box(), &up);
    QVERIFY(Mode_(e).band().isNull());
    QCOMPARE(SelectedIds(doc), selected);
    // Selecting is no step of the history.
    QCOMPARE(doc.undoStack()->count(), steps);

    // Escape during the drag takes it back: Cat alone again, still editing.
    e.click(100, 20);
    DragWith(e, from, path, Qt::KeyboardModifiers(modifiers), false);
    e.key(Qt::Key_Escape);
    QVERIFY(Mode_(e).band().isNull());
    QCOMPARE(SelectedIds(doc), QList<int>{3});
    QCOMPARE(e.window().mode(), Mode::Edit);
}

void TestEditMode::selectAllAndEscape() {
    EditorFixture e;
    StartFour(e);
    Document& doc = e.document();
    QAction* all = e.action("mnuSelectAll");
    QCOMPARE(all->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    QVERIFY(all->isEnabled());
    all->trigger();
    QCOMPARE(SelectedIds(doc), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(e.window().statusStrip()->selection()->text(), QStringLiteral("4 hotspots selected"));
    // Escape clears the selection first, then leaves the mode.
    e.key(Qt::Key_Escape);
    QVERIFY(doc.selection().isEmpty());
    QCOMPARE(e.window().mode(), Mode::Edit);
    e.key(Qt::Key_Escape);
    QCOMPARE(e.window().mode(), Mode::None);
    // With no mode it selects for the Hotspots panel; during a capture it is not offered.
    QVERIFY(all->isEnabled());
    all->trigger();
    QCOMPARE(int(doc.selection().size()), 4);
    e.window().StartCreate();
    QVERIFY(!all->isEnabled());
}

void TestEditMode::groupMoveStaysInTheAreaAsOneBlock_data() {
    QTest::addColumn<QPoint>("by");        // asked for, in picture pixels
    QTest::addColumn<QPoint>("expected");  // the move made
    QTest::addColumn<bool>("nudged");      // by Shift+arrows instead of a drag
    // Ant spans 10..30 x 10..30 and Bee 100..130 x 60..90 on a 200 x 150 area.
    QTest::newRow("drag past the left") << QPoint(-500, 0) << QPoint(-10, 0) << false;
    QTest::newRow("drag past the top") << QPoint(0, -500) << QPoint(0, -10) << false;
    QTest::newRow("drag past the right") << QPoint(500, 0) << QPoint(69, 0) << false;
    QTest::newRow("drag past the bottom") << QPoint(0, 500) << QPoint(0, 59) << false;
    QTest::newRow("drag past the top left corner") << QPoint(-40, -40) << QPoint(-10, -10) << false;
    QTest::newRow("drag within") << QPoint(7, 5) << QPoint(7, 5) << false;
    QTest::newRow("nudged past the left") << QPoint(-100, 0) << QPoint(-10, 0) << true;
    QTest::newRow("nudged past the top") << QPoint(0, -100) << QPoint(0, -10) << true;
    QTest::newRow("nudged past the right") << QPoint(100, 0) << QPoint(69, 0) << true;
    QTest::newRow("nudged past the bottom") << QPoint(0, 100) << QPoint(0, 59) << true;
}

void TestEditMode::groupMoveStaysInTheAreaAsOneBlock() {
    QFETCH(QPoint, by);
    QFETCH(QPoint, expected);
    QFETCH(bool, nudged);
    EditorFixture e;
    Start(e, {Square("Ant", 10, 10, 20, 1, 1), Square("Bee", 100, 60, 30, 1, 2)});
    Document& doc = e.document();
    QUndoStack* stack = doc.undoStack();
    e.click(20, 20);
    ClickWith(e, {110, 70}, Qt::ShiftModifier);
    QCOMPARE(int(doc.selection().size()), 2);
    const std::vector<HSPoint> ant = PointsOf(doc.hotSpot(Index(doc, 1)));
    const std::vector<HSPoint> bee = PointsOf(doc.hotSpot(Index(doc, 2)));
    const int steps = stack->count();
    if (nudged) {
        const Qt::Key key = by.x() < 0   ? Qt::Key_Left
                            : by.x() > 0 ? Qt::Key_Right
                            : by.y() < 0 ? Qt::Key_Up
                                         : Qt::Key_Down;
        for (int i = 0; i < std::max(std::abs(by.x()), std::abs(by.y())) / 10; ++i)
            QTest::keyClick(e.box(), key, Qt::ShiftModifier);
    } else {
        // Held by Ant, which has no neighbour to snap to.
        Drag(e, {20, 20}, {{21, 21}, QPoint(20, 20) + by});
    }
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(doc.hotSpot(Index(doc, 1)).Points[i],
                 (HSPoint{ant[i].X + expected.x(), ant[i].Y + expected.y()}));
        QCOMPARE(doc.hotSpot(Index(doc, 2)).Points[i],
                 (HSPoint{bee[i].X + expected.x(), bee[i].Y + expected.y()}));
    }
    // One step, named for the group; undo puts both back and keeps both selected.
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Move 2 Hotspots"));
    stack->undo();
    QCOMPARE(PointsOf(doc.hotSpot(Index(doc, 1))), ant);
    QCOMPARE(PointsOf(doc.hotSpot(Index(doc, 2))), bee);
    QCOMPARE(SelectedIds(doc), (QList<int>{1, 2}));
    stack->redo();
    QCOMPARE(doc.hotSpot(Index(doc, 2)).Points[0],
             (HSPoint{bee[0].X + expected.x(), bee[0].Y + expected.y()}));
}

void TestEditMode::wholeHotSpotMovesSnap() {
    EditorFixture e;
    Start(e, {Square("Ant", 10, 10, 20, 1, 1), Square("Bee", 50, 10, 20, 1, 2)});
    Document& doc = e.document();
    const int a = Index(doc, 1);
    e.click(25, 15);
    // Held nearest its corner (30, 10), moved so that the corner comes 3 from Bee's (50, 10).
    DragWith(e, {25, 15}, {{28, 16}, {42, 16}}, Qt::NoModifier, false);
    QVERIFY(Mode_(e).snapTarget());
    QCOMPARE(Mode_(e).snapTarget()->point, (HSPoint{50, 10}));
    QTest::mouseRelease(e.box(), Qt::LeftButton, Qt::NoModifier, QPoint(42, 16));
    QCOMPARE(doc.hotSpot(a).Points[1], (HSPoint{50, 10}));
    QCOMPARE(doc.hotSpot(a).Points[0], (HSPoint{30, 10}));
    QVERIFY(!Mode_(e).snapTarget());
    // Shift held: no snapping, the move the pointer made.
    doc.undoStack()->undo();
    DragWith(e, {25, 15}, {{28, 16}, {42, 16}}, Qt::ShiftModifier);
    QCOMPARE(doc.hotSpot(a).Points[1], (HSPoint{47, 11}));
    // Two selected move by the same snap.
    doc.undoStack()->undo();
    HotSpotType far = Square("Far", 10, 100, 20, 1, 3);
    doc.addHotSpot(far);
    e.click(20, 110);
    ClickWith(e, {25, 15}, Qt::ShiftModifier);
    Drag(e, {25, 15}, {{28, 16}, {42, 16}});
    QCOMPARE(doc.hotSpot(Index(doc, 1)).Points[1], (HSPoint{50, 10}));
    QCOMPARE(doc.hotSpot(Index(doc, 3)).Points[0], (HSPoint{30, 100}));
}

void TestEditMode::groupStepsRestoreTheSelection_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("countAfter");
    QTest::newRow("delete") << "delete"
                            << "Delete 2 Hotspots" << 2;
    QTest::newRow("duplicate") << "duplicate"
                               << "Duplicate 2 Hotspots" << 6;
    QTest::newRow("disable") << "disable"
                             << "Disable 2 Hotspots" << 4;
}

void TestEditMode::groupStepsRestoreTheSelection() {
    QFETCH(QString, op);
    QFETCH(QString, step);
    QFETCH(int, countAfter);
    EditorFixture e;
    StartFour(e);
    Document& doc = e.document();
    QUndoStack* stack = doc.undoStack();
    e.click(20, 20);
    ClickWith(e, {100, 20}, Qt::ShiftModifier);
    const int steps = stack->count();
    if (op == QLatin1String("delete")) {
        e.boxes.answers << MsgResult::Yes;
        e.key(Qt::Key_Delete);
        QCOMPARE(e.boxes.prompts.size(), 1);
        QCOMPARE(e.boxes.prompts[0].text,
                 QStringLiteral("Are you sure you want to delete these 2 hotspots?"));
        QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Warning!"));
    } else if (op == QLatin1String("duplicate")) {
        QTest::keyClick(e.box(), Qt::Key_D, Qt::ControlModifier);
    } else {
        QVERIFY(e.action("mnuDisableSelected")->isEnabled());
        QVERIFY(!e.action("mnuEnableSelected")->isEnabled());
        e.action("mnuDisableSelected")->trigger();
    }
    QCOMPARE(doc.count(), countAfter);
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(stack->undoText(), step);
    const HotSpotKeys after = doc.selection();
    if (op == QLatin1String("duplicate")) {
        // The copies are selected, each with a name and an ID of its own.
        QCOMPARE(int(after.size()), 2);
        QStringList names;
        for (HotSpotKey key : after)
            names << QString::fromStdString(Trim(doc.hotSpot(key).Name));
        names.sort();
        QCOMPARE(names, (QStringList{"Ant copy", "Cat copy"}));
        QCOMPARE(SelectedIds(doc), (QList<int>{0, 5}));
    } else if (op == QLatin1String("disable")) {
        QCOMPARE(int(doc.hotSpot(Index(doc, 1)).Enabled), 0);
        QCOMPARE(int(doc.hotSpot(Index(doc, 3)).Enabled), 0);
        QCOMPARE(int(doc.hotSpot(Index(doc, 2)).Enabled), 1);
        QVERIFY(e.action("mnuEnableSelected")->isEnabled());
    }
    // Undo gives back the originals, selected; redo the step's result and its selection.
    stack->undo();
    QCOMPARE(doc.count(), 4);
    QCOMPARE(SelectedIds(doc), (QList<int>{1, 3}));
    QCOMPARE(e.window().statusStrip()->selection()->text(), QStringLiteral("2 hotspots selected"));
    QCOMPARE(int(doc.hotSpot(Index(doc, 1)).Enabled), 1);
    stack->redo();
    QCOMPARE(doc.count(), countAfter);
    QCOMPARE(doc.selection(), after);
}

void TestEditMode::cornerStepsAndCoordinates() {
    EditorFixture e;
    Start(e, {Square("Ant", 10, 10, 30, 1, 1)});
    Document& doc = e.document();
    QLabel* corner = e.window().statusStrip()->corner();
    QVERIFY(corner->isVisible());
    e.click(20, 20);
    QCOMPARE(corner->text(), QString());
    // A corner taken hold of shows where it is, and follows the drag.
    DragWith(e, {40, 40}, {{44, 41}, {45, 43}}, Qt::NoModifier, false);
    QCOMPARE(corner->text(), QStringLiteral("Corner 3: 45, 43"));
    QTest::mouseRelease(e.box(), Qt::LeftButton, Qt::NoModifier, QPoint(45, 43));
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Reshape Hotspot \u201CAnt\u201D"));
    QCOMPARE(corner->text(), QStringLiteral("Corner 3: 45, 43"));
    DoubleClick(e, {25, 10});
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Add Corner to Hotspot \u201CAnt\u201D"));
    QCOMPARE(corner->text(), QStringLiteral("Corner 2: 25, 10"));
    e.key(Qt::Key_Delete);
    QCOMPARE(doc.undoStack()->undoText(),
             QStringLiteral("Remove Corner from Hotspot \u201CAnt\u201D"));
    // Leaving the mode takes the label away.
    e.ok()->click();
    QVERIFY(!corner->isVisible());
}

QTEST_MAIN(TestEditMode)
#include "tst_editmode.moc"
